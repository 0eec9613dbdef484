#pragma once
// The engine's pause over a run: the overlay with Resume, Settings and Quit, the 3-2-1
// countdown back into play, and the way to the settings screen.

#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace platform {

class Engine;
class GameObject;
class SettingsScreen;

/// Where the player is, as far as the pause cares: what Esc, the gamepad's Start and a lost
/// focus do there.
enum class PlayPlace {
  Run,        ///< a level is being played (its HUD is up): they pause
  Home,       ///< the home screen: Esc and Start open the settings
  Elsewhere,  ///< a result screen, a house ad: nothing to pause
};

/// Pausing is the engine's, not a state of the game: the game's own states never see it.
/// A pause takes effect between frames: the game stands exactly as it was
/// (`Engine::SetPaused`: no time, no fixed steps, no timers, no Update but the menu's own),
/// the sound holds (`Audio::SetPaused`), the
/// preference store folds its log in (`PlayerPrefs::Checkpoint`), and the pointer is held
/// from the game (`PointerInput::SetHeldFromGame`): nothing beneath the overlay takes a
/// press and no component's Update sees the pointer. The overlay shows "Paused", the
/// store's standing notices, and Resume, Settings and (where the program can quit) Quit.
/// Regaining the focus keeps it up. Resume (the button, Esc, Start) runs a countdown of 3,
/// 2, 1 (`kCountdownStepSeconds` each, on real time, each with a tick) with time still
/// standing; at its end
/// time and sound run again and the game gets the pointer back as it is then (a press held
/// is a fresh press at its position; edges made during the pause are dropped). Esc during
/// the countdown goes back to the overlay. The settings screen opened from the overlay
/// returns to it; opened from the home screen it holds the pointer from the game while it
/// is up, without stopping time.
///
/// The menu lives on its own canvas above every other, on an object kept across scene
/// loads (`Create`); it runs on unscaled time.
class PauseMenu final : public Component {
 public:
  /// Seconds each number of the countdown shows, of real time.
  static constexpr float kCountdownStepSeconds = 0.7f;

  /// What the menu needs from the program.
  struct Options {
    /// Where the player is now (null: always `PlayPlace::Run`). When: on the engine's
    /// thread as a pause key or a lost focus is handled (between frames). May: read only.
    std::function<PlayPlace()> where;
    /// Offer Quit (a program that can quit itself: not a browser page).
    bool canQuit = true;
    /// Clears the game's progress as a fresh install has it, for the settings screen's
    /// "Reset progress" (null: not offered). The menu first ends any pause.
    std::function<void()> resetProgress;
  };

  /// The phases of a pause.
  enum class Phase { Playing, Paused, Countdown };

  /// Builds the menu, hidden, in `engine`'s live scene on an object kept across scene
  /// loads ("PauseMenu", with its canvas and the settings screen).
  static PauseMenu& Create(Engine& engine, Options options);

  Phase phase() const { return phase_; }
  /// True while the settings screen is up (over the overlay or the home screen).
  bool settingsOpen() const;
  /// The number the countdown shows now (3, 2 or 1), 0 outside the countdown.
  int countdownNumber() const;

  /// Esc or the gamepad's Start: closes the settings screen when it is up; else pauses a
  /// run, resumes a pause, goes back from the countdown to the overlay, or opens the
  /// settings on the home screen.
  void OnPauseKey();
  /// The window lost the focus: a run pauses (a countdown goes back to the overlay).
  void OnFocusLost();

  /// Pauses a run now (nothing outside `Phase::Playing`).
  void Pause();
  /// Starts the countdown from the overlay.
  void Resume();
  /// Opens the settings screen (over the overlay when paused).
  void OpenSettings();

  /// The overlay's buttons and the settings screen, for the program and tests.
  Button& resumeButton() const;
  Button& settingsButton() const;
  Button* quitButton() const;
  SettingsScreen& settings() const;

  /// Each frame: runs the countdown on real time, fits the overlay to the canvas.
  void Update() override;

 private:
  void Show(GameObject* panel, bool shown);
  void BackToOverlay();
  // The countdown's number and how it lands (a little larger at first, then settling).
  void ShowNumber();
  void EndPause();
  void SettingsClosed();
  void ProgressReset();
  PlayPlace Where() const;
  void FitToCanvas();

  Options options_;
  Phase phase_ = Phase::Playing;
  bool settingsFromHome_ = false;
  float countdownLeft_ = 0.0f;
  int countdownStartFrame_ = -1;
  int tickedNumber_ = 0;  // the countdown number last heard
  Ref<GameObject> pausePanel_;
  Ref<GameObject> pauseColumn_;
  Ref<GameObject> countdownPanel_;
  Ref<Text> countdownText_;
  Ref<Button> resume_;
  Ref<Button> settingsButton_;
  Ref<Button> quit_;
  Ref<SettingsScreen> settings_;
};

}  // namespace platform
