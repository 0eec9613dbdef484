#pragma once
// Application-wide requests in the engine's vocabulary.

#include <functional>

namespace platform {

/// Frame pacing and quitting, acting on the current engine.
class Application {
 public:
  /// Asks the window loop to pace frames to `fps` frames per second (-1: as fast as vsync
  /// allows). Headless runs ignore it: their clock is simulated.
  static void SetTargetFrameRate(int fps);
  /// The frame rate asked for, or -1.
  static int targetFrameRate();
  /// Ends the run after this frame; components get OnApplicationQuit first.
  static void Quit();
  /// Opens the program's settings screen (the home screen's gear); nothing when the
  /// program has none.
  static void OpenSettings();
  /// What `OpenSettings` does (the program sets it at its start; null: nothing).
  /// When: inside `OpenSettings`, on the engine's thread (a button's listener: the home
  /// screen's gear). May: show the settings screen, as a button's listener may.
  static void SetSettingsOpener(std::function<void()> opener);
};

}  // namespace platform
