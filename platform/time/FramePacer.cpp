/*
 * Chooses between waiting for the display's refresh and sleeping on the steady clock, then spaces
 * the frames that way. Both NextFrame overloads share first_, last_ and nextDue_: last_ is when
 * the previous call finished, and nextDue_ is the point the schedule counts from. The vsync path
 * passes its measured times through the filter, while the clock paths add a period to nextDue_ and
 * sleep until then.
 */
#include "platform/time/FramePacer.h"

#include <cmath>
#include <cstdlib>
#include <thread>

namespace platform {

FramePacing ChooseFramePacing(bool vsyncAvailable, int refreshHz, int targetFps) {
  constexpr double kDefaultRate = 60.0;
  if (vsyncAvailable) {
    if (targetFps <= 0) return {true, 1.0 / (refreshHz > 0 ? refreshHz : kDefaultRate)};
    if (refreshHz <= 0) return {true, 1.0 / targetFps};
    // A 59 Hz display with a target of 60 takes vsync at 1/59, the refresh and not the target; 144
    // Hz with a target of 60 falls through to the clock at 1/60.
    if (std::abs(refreshHz - targetFps) <= 1) return {true, 1.0 / refreshHz};
  }
  return {false, 1.0 / (targetFps > 0 ? targetFps : kDefaultRate)};
}

FramePacer::FramePacer() : start_(Clock::now()), last_(start_), nextDue_(start_) {}

double FramePacer::NextFrame(int targetFps) {
  if (first_) {
    first_ = false;
    nextDue_ = Clock::now();
  } else if (targetFps > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    // Counting from the previous due time, not from now, keeps late wake-ups from adding up.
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

double FramePacer::NextFrame(const FramePacing& pacing) {
  const double period = std::isfinite(pacing.period) && pacing.period > 0.0 ? pacing.period : 1.0 / 60.0;
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
  if (first_) {
    first_ = false;
    last_ = nextDue_ = Clock::now();
    filter_.SetPeriod(period);
    return period;
  }
  if (pacing.vsync) {
    // SetPeriod clears the filter's leftover, so it is called only on a real change.
    if (filter_.period() != period) filter_.SetPeriod(period);
    const auto now = Clock::now();
    const double measured = std::chrono::duration<double>(now - last_).count();
    last_ = nextDue_ = now;
    return filter_.Next(measured);
  }
  const Clock::time_point previousDue = nextDue_;
  nextDue_ += step;
  auto now = Clock::now();
  if (nextDue_ > now) {
    std::this_thread::sleep_until(nextDue_);
    now = Clock::now();
  }
  last_ = now;
  if (now - nextDue_ <= step / 4) return period;
  // Behind the schedule (a slow frame, a stall): the real time since the frame before was
  // due, and the schedule starts again from now.
  nextDue_ = now;
  // At a period of 16.7 ms, a frame 10 ms late is past the quarter (4.2 ms) and returns about 26.7
  // ms.
  return std::chrono::duration<double>(now - previousDue).count();
}

double FramePacer::SecondsSinceStart() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

}  // namespace platform
