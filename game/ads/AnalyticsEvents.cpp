/*
 * Turns level starts, level results and ad steps into named events with parameter lists for the
 * process-wide analytics service; the level events also send the buffer at once, while ad events
 * leave that to a later send.
 */
#include "game/ads/AnalyticsEvents.h"

#include "platform/services/Analytics.h"
#include "platform/services/NetworkStatus.h"

namespace game {

using platform::AnalyticsService;

void AnalyticsEvents::LevelStart(int level) {
  AnalyticsService& analytics = AnalyticsService::Get();
  analytics.ReportEvent("level_start", {{"level", level}});
  analytics.SendBuffer();
}

void AnalyticsEvents::LevelFinish(int level, LevelResult result) {
  AnalyticsService& analytics = AnalyticsService::Get();
  analytics.ReportEvent("level_finish",
                        {{"level", level}, {"result", std::string(result == LevelResult::Win ? "win" : "lose")}});
  analytics.SendBuffer();
}

void AnalyticsEvents::AdEvent(const std::string& name, const std::string& adType, const std::string& placement,
                              const std::string& result) {
  AnalyticsService::Get().ReportEvent(
      name, {{"ad_type", adType}, {"placement", placement}, {"result", result}, {"connection", ConnectionFlag()}});
}

int AnalyticsEvents::ConnectionFlag() {
  // Only NotReachable gives 0; any other value gives 1, so the flag tells nothing about the kind
  // or speed of the connection.
  return platform::NetworkStatus::internetReachability() == platform::NetworkReachability::NotReachable ? 0 : 1;
}

}  // namespace game
