// The catalogue of analytics events: names, parameters in order, sends of the buffer.

#include <gtest/gtest.h>

#include "game/ads/AnalyticsEvents.h"
#include "platform/services/Analytics.h"
#include "platform/services/NetworkStatus.h"

namespace game {
namespace {

using platform::AnalyticsParams;
using platform::AnalyticsService;
using platform::NetworkReachability;
using platform::NetworkStatus;
using platform::OfflineAnalytics;

class AnalyticsEventsTest : public ::testing::Test {
 protected:
  AnalyticsEventsTest() { AnalyticsService::Set(&analytics_); }
  ~AnalyticsEventsTest() override {
    AnalyticsService::Set(nullptr);
    NetworkStatus::ClearOverride();
  }
  OfflineAnalytics analytics_;
};

TEST_F(AnalyticsEventsTest, LevelEventsCarryTheLevelAndResultAndAreSentAtOnce) {
  AnalyticsEvents::LevelStart(4);
  ASSERT_EQ(analytics_.sent().size(), 1u) << "sent without waiting";
  AnalyticsEvents::LevelFinish(4, LevelResult::Win);
  AnalyticsEvents::LevelStart(5);
  AnalyticsEvents::LevelFinish(5, LevelResult::Lose);
  EXPECT_TRUE(analytics_.queued().empty());
  const auto& sent = analytics_.sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].name, "level_start");
  EXPECT_EQ(sent[0].params, (AnalyticsParams{{"level", 4}}));
  EXPECT_EQ(sent[1].name, "level_finish");
  EXPECT_EQ(sent[1].params, (AnalyticsParams{{"level", 4}, {"result", std::string("win")}}));
  EXPECT_EQ(sent[3].params, (AnalyticsParams{{"level", 5}, {"result", std::string("lose")}}));
}

TEST_F(AnalyticsEventsTest, AdEventsCarryTheConnectionOfTheMomentAndWaitForTheNextSend) {
  NetworkStatus::SetOverride(NetworkReachability::NotReachable);
  AnalyticsEvents::AdEvent("video_ads_started", "banner", "game", "start");
  NetworkStatus::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  AnalyticsEvents::AdEvent("video_ads_available", "banner", "game", "available");
  EXPECT_TRUE(analytics_.sent().empty()) << "ad events are not followed by a send";
  const auto& queued = analytics_.queued();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].params, (AnalyticsParams{{"ad_type", std::string("banner")},
                                               {"placement", std::string("game")},
                                               {"result", std::string("start")},
                                               {"connection", 0}}));
  EXPECT_EQ(std::get<int>(queued[1].params[3].second), 1) << "mobile data counts as a connection";
}

}  // namespace
}  // namespace game
