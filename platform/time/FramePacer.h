#pragma once
// Where frame times come from: a simulated clock for headless runs and tests, a real clock
// with pacing to a target frame rate for the window.

#include <chrono>

#include "platform/time/FrameTimeFilter.h"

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

/// How the window's loop keeps its frames apart.
struct FramePacing {
  /// True: the swap waits for the display's refresh and the loop does not sleep; false: the
  /// loop sleeps until each frame is due and the swap does not wait.
  bool vsync = false;
  /// Seconds from one frame to the next (a refresh of the display with vsync).
  double period = 1.0 / 60.0;

  friend bool operator==(const FramePacing&, const FramePacing&) = default;
};

/// The pacing for a target of `targetFps` frames per second (-1 or 0: as fast as the display
/// refreshes) on a display refreshing `refreshHz` times a second (0: not known), when the
/// window can wait for the refresh (`vsyncAvailable`): vsync where the display runs at the
/// target (within 1 Hz; a display of unknown rate is taken to), since its refresh then holds
/// each frame exactly one period; the clock at the target otherwise (a 144 Hz display, no
/// vsync), at 60 frames per second when there is no target and no vsync.
FramePacing ChooseFramePacing(bool vsyncAvailable, int refreshHz, int targetFps);

/// Measures real frame times and, with a target frame rate, sleeps so frames start on time.
class FramePacer {
 public:
  FramePacer();
  /// Waits until the next frame is due under `pacing` and returns the seconds the engine is
  /// to run for it. With vsync it does not wait (the swap did) and returns the measured time
  /// rounded to whole refresh periods (`FrameTimeFilter`). With the clock it sleeps until the
  /// frame is due and returns the period while frames keep to the schedule, or the real time
  /// since the last frame once they fall behind (by more than a quarter period). The first
  /// frame is due at once and runs one period.
  double NextFrame(const FramePacing& pacing);
  /// False once frames paced by vsync come faster than the display could show them (see
  /// `FrameTimeFilter::framesHeld`): the loop should pace by the clock instead.
  bool vsyncHoldsFrames() const { return filter_.framesHeld(); }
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
  FrameTimeFilter filter_;
};

}  // namespace platform
