/*
 * Counts wins and losses on their way to the analytics service it displaced, which inner_ holds
 * while attached.
 */
#include "app/ResultCounter.h"

#include <utility>
#include <variant>

namespace tintrail {

void ResultCounter::Attach() {
  // A second Attach could store this object as its own inner service, and ReportEvent would then
  // call itself without end.
  if (inner_) return;
  inner_ = &platform::AnalyticsService::Get();
  platform::AnalyticsService::Set(this);
}

void ResultCounter::Detach() {
  if (!inner_) return;
  if (&platform::AnalyticsService::Get() == this) platform::AnalyticsService::Set(inner_);
  inner_ = nullptr;
}

void ResultCounter::ReportEvent(const std::string& name, platform::AnalyticsParams params) {
  if (name == "level_finish") {
    for (const auto& [key, value] : params) {
      const std::string* result = std::get_if<std::string>(&value);
      if (key != "result" || !result) continue;
      if (*result == "win") ++wins_;
      if (*result == "lose") ++losses_;
    }
  }
  // Counting comes first because the move gives params away.
  if (inner_) inner_->ReportEvent(name, std::move(params));
}

void ResultCounter::SendBuffer() {
  if (inner_) inner_->SendBuffer();
}

}  // namespace tintrail
