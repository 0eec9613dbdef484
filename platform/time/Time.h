#pragma once
// The current engine's clock, read the engine's way: `Time::deltaTime()`.

namespace platform {

/// Times of the current engine's frame, in seconds. Without an engine every value is 0
/// (fixedDeltaTime 0.02, timeScale 1).
class Time {
 public:
  /// Frame time in Update and delayed calls; the fixed step inside FixedUpdate and contacts.
  static float deltaTime();
  /// The length of a fixed step (0.02).
  static float fixedDeltaTime();
  /// Scaled seconds since start, at the start of this frame (the fixed time inside steps).
  static float time();
  /// Real frame time, not scaled (UI and pause overlays).
  static float unscaledDeltaTime();
  /// Real seconds since start.
  static float unscaledTime();
  /// Frames completed before the current one.
  static int frameCount();
  /// 1 runs the game at normal speed, 0 pauses it.
  static float timeScale();
  static void SetTimeScale(float scale);
};

}  // namespace platform
