#pragma once
// Counts the level results as the game reports them.

#include <string>

#include "platform/services/Analytics.h"

namespace tintrail {

/// Sits in front of the process's analytics service and counts each "level_finish" the game
/// reports, by its "result" ("win" or "lose"), at the moment it is reported (when a result
/// screen opens), then passes every call on unchanged. So a loss followed by a reload within
/// the same frame is still counted once.
class ResultCounter final : public platform::AnalyticsService {
 public:
  /// Puts itself in front of the service installed now (call once the services are up).
  void Attach();
  /// Restores the service it stands in front of (when it is still the installed one).
  void Detach();

  void ReportEvent(const std::string& name, platform::AnalyticsParams params) override;
  void SendBuffer() override;

  /// Levels won and lost so far.
  int wins() const { return wins_; }
  int losses() const { return losses_; }
  int results() const { return wins_ + losses_; }

 private:
  platform::AnalyticsService* inner_ = nullptr;
  int wins_ = 0;
  int losses_ = 0;
};

}  // namespace tintrail
