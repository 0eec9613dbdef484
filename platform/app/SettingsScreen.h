#pragma once
// The settings screen: sound, vibration, the frame-rate counter, analytics, the choice of
// ads, resetting the progress and quitting.

#include <functional>
#include <string>
#include <vector>

#include "platform/app/PlayerSettings.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace platform {

class GameObject;
class Transform;

/// One full-screen screen over everything else, reached from the home screen's gear (or Esc
/// there) and from the pause's Settings button. Its rows: sound effects on/off and their
/// volume, music on/off and its volume, vibration, the frame-rate counter, analytics,
/// personalised ads; then "Reset progress" (asks once more), "Quit game" where the program
/// can quit, and "Done". Every change is saved in the preference store and put into effect
/// at once (`PlayerSettings`). A volume is dragged along its bar or set by a press on it.
/// The screen keeps to the canvas: its column shrinks to fit a short (landscape) screen.
/// It reads the pointer as the interface sees it, so it works over a paused game.
class SettingsScreen final : public Component {
 public:
  /// The rows with an on/off switch, in screen order.
  enum class Switch { Effects, Music, Haptics, FrameRate, Analytics, PersonalisedAds };
  /// The rows with a volume bar.
  enum class Volume { Effects, Music };

  /// What the screen needs from the program.
  struct Options {
    /// Offer "Quit game" (a program that can quit itself: not a browser page).
    bool canQuit = true;
    /// Clears the game's progress as a fresh install has it (null: the row is not offered).
    /// When: on the engine's thread, as the confirming press is routed (inside a frame,
    /// before Update), after the screen is hidden. May: what a button's listener may.
    std::function<void()> resetProgress;
    /// Called when the screen closes ("Done", Esc), after it is hidden. When: on the engine's
    /// thread, from a press's routing or between frames (Esc). May: show or hide screens,
    /// hand the pointer back; as a button's listener may.
    std::function<void()> closed;
    /// Called when the settings change (after they are saved and applied). When: on the
    /// engine's thread, as the press or the release of a drag is routed. May: read them and
    /// act on them as a button's listener may.
    std::function<void(const PlayerSettings&)> changed;
  };

  /// Builds the screen, hidden, as a new child of `canvas` (an object under a Canvas).
  static SettingsScreen& Build(Transform& canvas, Options options);

  /// Shows the screen with the settings the store holds.
  void Open();
  /// Hides it (and a confirmation it shows), then calls `closed`.
  void Close();
  bool isOpen() const;

  /// The settings as the screen shows them.
  const PlayerSettings& settings() const { return settings_; }
  /// The switch of a row (its button), and the bar of a volume row (its rect), for the
  /// program and tests.
  Button& SwitchButton(Switch row) const;
  UIRect& VolumeBar(Volume row) const;
  /// The buttons of the screen: "Reset progress" (null when not offered), "Quit game" (null
  /// when the program cannot quit), "Done", and those of the confirmation.
  Button* resetButton() const { return reset_.Get(); }
  Button* quitButton() const { return quit_.Get(); }
  Button& doneButton() const { return *done_.Get(); }
  Button& confirmResetButton() const { return *confirmReset_.Get(); }
  Button& cancelResetButton() const { return *cancelReset_.Get(); }
  /// True while "Reset progress?" waits for an answer.
  bool isConfirmingReset() const;

  /// Each frame: follows a drag on a volume bar (the interface's pointer) and fits the
  /// column to the canvas.
  void Update() override;

 private:
  struct SwitchRow {
    Switch id;
    bool PlayerSettings::*value;
    Ref<Button> button;
    Ref<Image> track;
    Ref<UIRect> knob;
  };
  struct VolumeRow {
    Volume id;
    int PlayerSettings::*value;
    bool PlayerSettings::*on;
    Ref<UIRect> bar;
    Ref<UIRect> fill;
    Ref<UIRect> knob;
    Ref<Text> label;
  };

  void Toggle(Switch row);
  void Changed();
  void Refresh();
  void FitColumn();

  Options options_;
  PlayerSettings settings_;
  Ref<GameObject> column_;
  Ref<GameObject> confirm_;
  Ref<Button> reset_;
  Ref<Button> quit_;
  Ref<Button> done_;
  Ref<Button> confirmReset_;
  Ref<Button> cancelReset_;
  std::vector<SwitchRow> switches_;
  std::vector<VolumeRow> volumes_;
  int dragging_ = -1;  // the volume row a press is dragging, or -1
};

}  // namespace platform
