#pragma once
// Where frame times come from: a simulated clock for headless runs and tests, a real clock
// with pacing to a target frame rate for the window.

#include <chrono>

namespace platform {

/// Frames of a fixed length, as fast as the caller runs them.
class SimulatedClock {
 public:
  /// `frameSeconds` per frame (1/60 by default).
  explicit SimulatedClock(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
  /// The length of the next frame, seconds.
  double NextFrame() { return frameSeconds_; }
  double frameSeconds() const { return frameSeconds_; }

 private:
  double frameSeconds_;
};

/// Measures real frame times and, with a target frame rate, sleeps so frames start on time.
class FramePacer {
 public:
  FramePacer();
  /// Waits until the next frame is due at `targetFps` (no wait for -1 or 0), then returns the
  /// real seconds since the previous call (since construction for the first). The first
  /// frame is due at once: there is no frame before it to keep time with.
  double NextFrame(int targetFps);
  /// Real seconds since construction.
  double SecondsSinceStart() const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_;
  Clock::time_point last_;
  Clock::time_point nextDue_;
  bool first_ = true;
};

}  // namespace platform
