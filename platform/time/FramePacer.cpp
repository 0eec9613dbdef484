/*
 * Measures real time between frames on a steady clock and sleeps toward a running due time when a
 * target rate is given.
 */
#include "platform/time/FramePacer.h"

#include <thread>

namespace platform {

FramePacer::FramePacer() : start_(Clock::now()), last_(start_), nextDue_(start_) {}

double FramePacer::NextFrame(int targetFps) {
  if (first_) {
    first_ = false;
    nextDue_ = Clock::now();
  } else if (targetFps > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    // Stepping from the last due time, not from now, stops lateness adding up: at 50 fps, a frame
    // 3 ms late is followed by a 17 ms wait.
    nextDue_ += period;
    const auto now = Clock::now();
    if (nextDue_ > now) {
      std::this_thread::sleep_until(nextDue_);
    } else if (now - nextDue_ > period * 4) {
      // Far behind (a stall): start pacing afresh instead of rushing to catch up.
      nextDue_ = now;
    }
  }
  const auto now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  if (targetFps <= 0) nextDue_ = now;
  return seconds;
}

double FramePacer::SecondsSinceStart() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

}  // namespace platform
