// The catalogue of analytics events: names, parameters in order, sends of the buffer.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/ads/AnalyticsEvents.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/NetworkStatus.h"

namespace game {
namespace {

using platform::AnalyticsParams;
using platform::AnalyticsService;
using platform::NetworkReachability;
using platform::NetworkStatus;
using platform::OfflineAnalytics;

// Checks which analytics events the game reports, with which parameters, and when they leave the
// buffer. The fixture installs an in-memory service that the static AnalyticsEvents calls report
// to, and its tests read the sent and queued lists. Level events must be sent at once, while ad
// events stay queued. The file test sets up its own engine and service instead, plays through two
// runs and reads the written lines back.
class AnalyticsEventsTest : public ::testing::Test {
 protected:
  // The service is process-wide and points at this fixture's member, so the destructor has to
  // clear it before that member is gone.
  AnalyticsEventsTest() { AnalyticsService::Set(&analytics_); }
  ~AnalyticsEventsTest() override {
    AnalyticsService::Set(nullptr);
    NetworkStatus::ClearOverride();
  }
  OfflineAnalytics analytics_;
};

TEST_F(AnalyticsEventsTest, LevelEventsCarryTheLevelAndResultAndAreSentAtOnce) {
  AnalyticsEvents::LevelStart(4);
  // Checked after the first call alone, because a send triggered by a later event would hide a
  // delay.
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
  // The network changes while the first event is still queued. The first must keep 0 and the
  // second carry 1, so the value is taken when the event is reported and not when it is sent.
  NetworkStatus::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  AnalyticsEvents::AdEvent("video_ads_available", "banner", "game", "available");
  EXPECT_TRUE(analytics_.sent().empty()) << "ad events are not followed by a send";
  const auto& queued = analytics_.queued();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].params, (AnalyticsParams{{"ad_type", std::string("banner")},
                                               {"placement", std::string("game")},
                                               {"result", std::string("start")},
                                               {"connection", 0}}));
  // Parameters are read by position, so connection must stay the fourth.
  EXPECT_EQ(std::get<int>(queued[1].params[3].second), 1) << "mobile data counts as a connection";
}

TEST(AnalyticsFile, OneWinAndOneLossAreReadableJsonLinesOnTheGamesClock) {
  // The process id keeps test runs at the same time apart, and removing a leftover file keeps old
  // lines out of the count.
  const auto file = std::filesystem::temp_directory_path() / ("tintrail-analytics-" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(file);
  {
    // The engine is stepped by hand to move the game's clock. This block ends before the file is
    // read, so the service has been destroyed by then.
    platform::Engine engine;
    OfflineAnalytics analytics(file);
    AnalyticsService::Set(&analytics);
    // As the screens report them: a run on level 4 won, the next one on level 5 lost.
    auto runFor = [&](int frames) {
      for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60.0);
    };
    runFor(60);
    AnalyticsEvents::LevelStart(4);
    runFor(600);
    AnalyticsEvents::LevelFinish(4, LevelResult::Win);
    runFor(120);
    AnalyticsEvents::LevelStart(5);
    runFor(300);
    AnalyticsEvents::LevelFinish(5, LevelResult::Lose);
    // Cleared while the service still exists, so the global pointer never dangles.
    AnalyticsService::Set(nullptr);
  }
  std::ifstream in(file);
  std::vector<nlohmann::ordered_json> lines;
  for (std::string line; std::getline(in, line);) {
    // Tests the syntax without throwing, so a bad line is shown in the failure message before
    // parsing is tried.
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    // The ordered type keeps keys as they stand in the file. The plain json type would sort them,
    // and the key order check below would mean nothing.
    lines.push_back(nlohmann::ordered_json::parse(line));
  }
  std::filesystem::remove(file);
  ASSERT_EQ(lines.size(), 4u);
  const char* names[] = {"level_start", "level_finish", "level_start", "level_finish"};
  // Running frame totals divided by 60: 60 gives 1, 660 gives 11, 780 gives 13 and 1080 gives 18.
  const double times[] = {1.0, 11.0, 13.0, 18.0};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> keys;
    for (const auto& item : lines[i].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"t", "name", "params"}));
    EXPECT_EQ(lines[i]["name"], names[i]);
    EXPECT_NEAR(lines[i]["t"].get<double>(), times[i], 0.002) << "simulated seconds, not the wall clock";
  }
  EXPECT_EQ(lines[0]["params"].dump(), R"({"level":4})");
  EXPECT_EQ(lines[1]["params"].dump(), R"({"level":4,"result":"win"})");
  EXPECT_EQ(lines[2]["params"].dump(), R"({"level":5})");
  EXPECT_EQ(lines[3]["params"].dump(), R"({"level":5,"result":"lose"})");
}

}  // namespace
}  // namespace game
