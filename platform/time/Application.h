#pragma once
// Application-wide requests in the engine's vocabulary.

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
};

}  // namespace platform
