/*
 * Holds reported events in memory and turns them into JSON lines on request. An event waits in the
 * queue from ReportEvent until SendBuffer, which appends it to the file, if one is set, and then
 * moves it to the bounded list of sent events. Switching reporting off empties the queue but
 * leaves the sent events alone.
 */
#include "platform/services/Analytics.h"

#include <cstdio>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
AnalyticsService* g_service = nullptr;

std::string Quote(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned so that UTF-8 bytes from 0x80 up don't compare as negative and get escaped as
  // control characters; they pass through unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}
}  // namespace

AnalyticsService& AnalyticsService::Get() {
  static OfflineAnalytics fallback;
  return g_service ? *g_service : fallback;
}

void AnalyticsService::Set(AnalyticsService* service) { g_service = service; }

OfflineAnalytics::OfflineAnalytics(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
  // From here on clock_ is never empty, so ReportEvent calls it without a check.
  if (!clock_) {
    clock_ = [] {
      const Engine* engine = Engine::Current();
      return engine ? engine->clock().unscaledTime : 0.0;
    };
  }
}

void OfflineAnalytics::ReportEvent(const std::string& name, AnalyticsParams params) {
  if (!enabled_) return;
  queued_.push_back({clock_(), name, std::move(params)});
}

void OfflineAnalytics::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) queued_.clear();
}

void OfflineAnalytics::SendBuffer() {
  if (queued_.empty()) return;
  if (!file_.empty()) {
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out) {
      for (const AnalyticsEvent& e : queued_) out << ToJsonLine(e) << '\n';
    }
    // Catches a failed open as well as a failed write. The events still move to sent_ below, so
    // they are not tried again at the next send.
    if ((!out || !out.flush()) && !reportedWriteError_) {
      reportedWriteError_ = true;
      LogWarning("Analytics: cannot write " + file_.string() + "; events are kept in memory only");
    }
  }
  sent_.insert(sent_.end(), queued_.begin(), queued_.end());
  // With 250 events kept and 10 just sent, the 4 oldest go.
  if (sent_.size() > kKeptEvents)
    sent_.erase(sent_.begin(), sent_.begin() + static_cast<std::ptrdiff_t>(sent_.size() - kKeptEvents));
  queued_.clear();
}

std::string OfflineAnalytics::ToJsonLine(const AnalyticsEvent& event) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", event.time);
  std::string out = std::string("{\"t\": ") + time + ", \"name\": " + Quote(event.name) + ", \"params\": {";
  for (std::size_t i = 0; i < event.params.size(); ++i) {
    const auto& [key, value] = event.params[i];
    if (i) out += ", ";
    out += Quote(key) + ": ";
    if (const int* n = std::get_if<int>(&value)) out += std::to_string(*n);
    else out += Quote(std::get<std::string>(value));
  }
  return out + "}}";
}

}  // namespace platform
