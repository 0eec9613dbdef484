// The offline services: analytics lines, attribution without its key, haptics, network.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Haptics.h"
#include "platform/services/NetworkStatus.h"

namespace platform {
namespace {

TEST(OfflineAnalytics, SendAppendsOneJsonLineAnEventWithParamsInOrder) {
  const auto file = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(file);
  {
    OfflineAnalytics analytics(file);
    analytics.ReportEvent("level_finish", {{"level", 4}, {"result", std::string("win")}});
    analytics.ReportEvent("odd \"name\"", {{"z", 1}, {"a", 2}});
    EXPECT_EQ(analytics.queued().size(), 2u);
    analytics.SendBuffer();
    EXPECT_TRUE(analytics.queued().empty());
    EXPECT_EQ(analytics.sent().size(), 2u);
    analytics.SendBuffer();  // nothing queued: nothing written
  }
  std::ifstream in(file);
  std::string first, second, third;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_FALSE(std::getline(in, third));
  EXPECT_NE(first.find("\"name\": \"level_finish\", \"params\": {\"level\": 4, \"result\": \"win\"}}"), std::string::npos)
      << first;
  EXPECT_EQ(first.rfind("{\"t\": ", 0), 0u);
  EXPECT_NE(second.find("\"odd \\\"name\\\"\""), std::string::npos);
  EXPECT_NE(second.find("{\"z\": 1, \"a\": 2}"), std::string::npos) << "the order given is kept";
  std::filesystem::remove(file);
}

TEST(OfflineAnalytics, AnUnwritableFileIsLoggedOnceAndEventsStayInMemory) {
  LogCapture log;
  OfflineAnalytics analytics("/nonexistent-dir/analytics.jsonl");
  analytics.ReportEvent("a", {});
  analytics.SendBuffer();
  analytics.ReportEvent("b", {});
  analytics.SendBuffer();
  EXPECT_EQ(analytics.sent().size(), 2u);
  EXPECT_EQ(log.Count("Analytics: cannot write /nonexistent-dir/analytics.jsonl; events are kept in memory only"), 1);
}

TEST(OfflineAttribution, LogsTheStartButNeverTheKey) {
  LogCapture log;
  OfflineAttribution attribution;
  const std::string key = "AbCdEfGhIjKlMnOpQrStUv";
  attribution.SetDeveloperKey(key);
  attribution.Init(key, "AppsFlyerObject");
  EXPECT_TRUE(attribution.lastInitMatchedKey());
  EXPECT_EQ(attribution.startCount(), 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "Attribution: started for receiver \"AppsFlyerObject\" with a developer key of 22 characters");
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("AbCd"), std::string::npos);
}

TEST(Haptics, ImpactsAreKeptAndPassedToTheRumbleHook) {
  Haptics::ClearHistory();
  int rumbles = 0;
  Haptics::SetRumbleHook([&](HapticImpact) { ++rumbles; });
  Haptics::Impact(HapticImpact::Light);
  Haptics::Impact(HapticImpact::Heavy);
  Haptics::SetRumbleHook(nullptr);
  ASSERT_EQ(Haptics::history().size(), 2u);
  EXPECT_EQ(Haptics::history()[1], HapticImpact::Heavy);
  EXPECT_EQ(rumbles, 2);
}

TEST(NetworkStatus, AnOverrideWins) {
  NetworkStatus::SetOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(NetworkStatus::internetReachability(), NetworkReachability::NotReachable);
  NetworkStatus::ClearOverride();
}

}  // namespace
}  // namespace platform
