/*
 * Compares each display refresh with a running due time and returns the time since the last frame
 * began when a new one starts.
 */
#include "platform/app/FrameSchedule.h"

#include <algorithm>

namespace platform {

FrameSchedule::FrameSchedule(int fps) : period_(1.0 / std::max(fps, 1)) {}

std::optional<double> FrameSchedule::Refresh(double now) {
  if (!started_) {
    started_ = true;
    lastRefresh_ = lastFrame_ = now;
    due_ = now + period_;
    return period_;
  }
  const double interval = std::max(now - lastRefresh_, 0.0);
  lastRefresh_ = now;
  if (now < due_ - interval * 0.5) return std::nullopt;
  const double length = now - lastFrame_;
  lastFrame_ = now;
  // Stepping from the due time, not from now, keeps small timing errors from adding up.
  due_ += period_;
  if (due_ < now) due_ = now + period_;
  return length;
}

}  // namespace platform
