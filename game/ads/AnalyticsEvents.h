#pragma once
// Everything the game reports to the analytics service, in one place: the level events of
// the screens and the advertising events of AdsManager, with their parameters in order.

#include <string>

namespace game {

/// How a level ended, as "level_finish" reports it.
enum class LevelResult { Win, Lose };

/// The catalogue of analytics events. Each call builds a new parameter list and reports it
/// to the analytics service of the process.
class AnalyticsEvents {
 public:
  /// "level_start" with "level" = `level` (the stored level number, 1 or more), then sends
  /// the buffer. The HUD calls it when it opens, right after switching the pacing timer on.
  static void LevelStart(int level);
  /// "level_finish" with "level" = `level` (the level just played, read before it is
  /// advanced) and "result" = "win" or "lose", then sends the buffer. The result screens
  /// call it when they open, before offering an interstitial.
  static void LevelFinish(int level, LevelResult result);

  /// An advertising event: `name` ("video_ads_started", "video_ads_available",
  /// "video_ads_watch") with "ad_type", "placement", "result" and "connection" in this order,
  /// the connection read now (1 with any internet reachability, 0 without). Not followed by
  /// a send of the buffer.
  static void AdEvent(const std::string& name, const std::string& adType, const std::string& placement,
                      const std::string& result);

  /// 1 when the device reports any kind of internet reachability, else 0.
  static int ConnectionFlag();
};

}  // namespace game
