#include "platform/time/FrameTimeFilter.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr double kDefaultPeriod = 1.0 / 60.0;
}  // namespace

FrameTimeFilter::FrameTimeFilter(double periodSeconds)
    : period_(std::isfinite(periodSeconds) && periodSeconds > 0.0 ? periodSeconds : kDefaultPeriod) {}

void FrameTimeFilter::SetPeriod(double periodSeconds) {
  if (!std::isfinite(periodSeconds) || periodSeconds <= 0.0) return;
  period_ = periodSeconds;
  leftover_ = 0.0;
}

double FrameTimeFilter::Next(double measuredSeconds) {
  if (!std::isfinite(measuredSeconds) || measuredSeconds < 0.0) measuredSeconds = 0.0;
  windowSum_ += measuredSeconds;
  if (++windowCount_ == kHeldWindow) {
    held_ = windowSum_ >= 0.6 * period_ * static_cast<double>(kHeldWindow);
    windowSum_ = 0.0;
    windowCount_ = 0;
  }
  const double raw = measuredSeconds + leftover_;
  const double periods = std::max(1.0, std::round(raw / period_));
  const double frame = periods * period_;
  // Half of what is left over is carried: enough to keep the clock in step over many frames
  // (and to even out measurements that come in early-late pairs), not so much that jitter
  // piles up into a frame of two periods.
  leftover_ = std::clamp(0.5 * (raw - frame), -period_, period_);
  return frame;
}

}  // namespace platform
