// The offline services: analytics lines, attribution without its key, haptics, network.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Haptics.h"
#include "platform/services/NetworkStatus.h"

namespace platform {
namespace {

TEST(OfflineAnalytics, SendAppendsOneJsonLineAnEventWithParamsInOrder) {
  const auto file = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
  // The service appends, so a file left by an earlier run would add lines. The process id in the
  // name keeps test programs running at the same time apart.
  std::filesystem::remove(file);
  {
    // The inner block ends the service's life before the file is read back.
    OfflineAnalytics analytics(file);
    analytics.ReportEvent("level_finish", {{"level", 4}, {"result", std::string("win")}});
    // Quotes in the name test the escaping, and "z" before "a" would come out swapped if the
    // parameters were sorted.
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
  // A failed third read proves that the file has exactly two lines, so the empty send wrote
  // nothing, not even a blank line.
  EXPECT_FALSE(std::getline(in, third));
  EXPECT_NE(first.find("\"name\": \"level_finish\", \"params\": {\"level\": 4, \"result\": \"win\"}}"), std::string::npos)
      << first;
  // Searching backwards from position 0 can match only at the start, so this tests the line's
  // beginning.
  EXPECT_EQ(first.rfind("{\"t\": ", 0), 0u);
  EXPECT_NE(second.find("\"odd \\\"name\\\"\""), std::string::npos);
  EXPECT_NE(second.find("{\"z\": 1, \"a\": 2}"), std::string::npos) << "the order given is kept";
  std::filesystem::remove(file);
}

TEST(OfflineAnalytics, AnUnwritableFileIsLoggedOnceAndEventsStayInMemory) {
  LogCapture log;
  // The parent folder does not exist, so the file cannot be opened for writing.
  OfflineAnalytics analytics("/nonexistent-dir/analytics.jsonl");
  analytics.ReportEvent("a", {});
  analytics.SendBuffer();
  analytics.ReportEvent("b", {});
  analytics.SendBuffer();
  // Events move from queued to sent even though the write fails, so the queue does not grow while
  // the file is unusable.
  EXPECT_EQ(analytics.sent().size(), 2u);
  // Two failed sends give one message: the failure is reported the first time and then kept quiet.
  EXPECT_EQ(log.Count("Analytics: cannot write /nonexistent-dir/analytics.jsonl; events are kept in memory only"), 1);
}

TEST(OfflineAttribution, LogsTheStartButNeverTheKey) {
  LogCapture log;
  OfflineAttribution attribution;
  const std::string key = "AbCdEfGhIjKlMnOpQrStUv";
  attribution.SetDeveloperKey(key);
  attribution.Init(key, "AppsFlyerObject");
  // Init compares the key it is given with the one set before it, so SetDeveloperKey has to come
  // first.
  EXPECT_TRUE(attribution.lastInitMatchedKey());
  EXPECT_EQ(attribution.startCount(), 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "Attribution: started for receiver \"AppsFlyerObject\" with a developer key of 22 characters");
  // The log gives the key's length, and this makes sure that not even its first characters appear
  // in a line.
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("AbCd"), std::string::npos);
}

TEST(OfflineAttribution, ARepeatedStartOnlyLogsAndOpensNoSecondSession) {
  LogCapture log;
  OfflineAttribution attribution;
  const std::string key = "AbCdEfGhIjKlMnOpQrStUv";
  for (int load = 0; load < 3; ++load) {
    attribution.SetDeveloperKey(key);
    attribution.Init(key, "AttributionReceiver");
  }
  // Starts count every call to Init, while sessions count just the one that opened. The two
  // repeats, 3 - 1, are what the log shows.
  EXPECT_EQ(attribution.startCount(), 3);
  EXPECT_EQ(attribution.sessionCount(), 1);
  EXPECT_EQ(log.Count("Attribution: already started; the session goes on"), 2);
}

TEST(OfflineAnalytics, TimesComeFromTheEnginesUnscaledClock) {
  Engine engine;
  engine.clock().timeScale = 0.0f;  // paused: the unscaled clock still runs
  for (int i = 0; i < 30; ++i) engine.RunFrame(0.05);
  // Made after the frames have run and given no engine, yet its event carries the engine's time:
  // 30 * 0.05 = 1.5 s, written with three decimals.
  OfflineAnalytics analytics;
  analytics.ReportEvent("level_start", {{"level", 1}});
  ASSERT_EQ(analytics.queued().size(), 1u);
  EXPECT_NEAR(analytics.queued()[0].time, 1.5, 1e-6);
  EXPECT_EQ(OfflineAnalytics::ToJsonLine(analytics.queued()[0]),
            "{\"t\": 1.500, \"name\": \"level_start\", \"params\": {\"level\": 1}}");
}

TEST(Haptics, ImpactsGoToTheInstalledServiceWhichRecordsThemAndRumbles) {
  OfflineHaptics haptics;
  // The facade keeps a plain pointer to this local object, so it must be set back to null before
  // the test ends.
  HapticsService::Set(&haptics);
  std::vector<HapticImpact> rumbles;
  Haptics::SetRumbleHook([&](HapticImpact s) { rumbles.push_back(s); });
  Haptics::Impact(HapticImpact::Light);
  Haptics::Impact(HapticImpact::Heavy);
  // The hook refers to the local list of rumbles, so it is removed while that list still exists.
  // Without it an impact is still recorded by the service, which is why the service ends with
  // three pulses and the hook with two.
  Haptics::SetRumbleHook(nullptr);
  Haptics::Impact(HapticImpact::Medium);  // no gamepad: recorded only
  HapticsService::Set(nullptr);
  Haptics::Impact(HapticImpact::Heavy);  // no service: felt nowhere
  EXPECT_EQ(haptics.pulses(), (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy, HapticImpact::Medium}));
  EXPECT_EQ(rumbles, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy}));
}

TEST(Haptics, ALongRunKeepsABoundedRecord) {
  OfflineHaptics haptics;
  for (std::size_t i = 0; i < OfflineHaptics::kKeptPulses * 3; ++i) haptics.Impact(HapticImpact::Light);
  // The count goes on past the limit while the stored list stays within it, so the total must not
  // be worked out from the list's size.
  EXPECT_EQ(haptics.pulseCount(), OfflineHaptics::kKeptPulses * 3);
  EXPECT_LE(haptics.pulses().size(), OfflineHaptics::kKeptPulses);
}

// A folder laid out like /sys/class/net with the interfaces of one case.
struct Interfaces {
  // Serves both as the test's name and as part of its folder's name, so it must be unique and made
  // of letters and digits.
  const char* name;
  std::vector<std::pair<std::string, std::string>> states;  // interface, operstate
  NetworkReachability expected;
};

class InterfaceNetworkStatusTest : public ::testing::TestWithParam<Interfaces> {};

TEST_P(InterfaceNetworkStatusTest, ReadsTheMachinesInterfaces) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tintrail-net-" + std::to_string(::getpid()) + "-" + GetParam().name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [name, state] : GetParam().states) {
    std::filesystem::create_directories(dir / name);
    // The state ends with a line break, as in the real folder, so the reader has to cope with it.
    std::ofstream(dir / name / "operstate") << state << "\n";
    // Interfaces whose names start with "lo" get a different type from the others. That matters
    // for "lo2", which is up and must still not count as a connection.
    std::ofstream(dir / name / "type") << (name.starts_with("lo") ? 772 : 1) << "\n";
  }
  EXPECT_EQ(InterfaceNetworkStatus(dir).internetReachability(), GetParam().expected);
  std::filesystem::remove_all(dir);
}

// An "unknown" state counts as connected for the tunnel but not for the loopback, so the state
// alone does not decide. One usable interface is enough, and a cable that is down is not usable.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceNetworkStatusTest,
    ::testing::Values(
        Interfaces{"NoInterfaces", {}, NetworkReachability::NotReachable},
        Interfaces{"LoopbackOnly", {{"lo", "unknown"}, {"lo2", "up"}}, NetworkReachability::NotReachable},
        Interfaces{"CableDown", {{"lo", "unknown"}, {"eth0", "down"}}, NetworkReachability::NotReachable},
        Interfaces{"CableUp", {{"lo", "unknown"}, {"eth0", "up"}}, NetworkReachability::ReachableViaLocalAreaNetwork},
        Interfaces{"Tunnel", {{"tun0", "unknown"}}, NetworkReachability::ReachableViaLocalAreaNetwork}),
    [](const ::testing::TestParamInfo<Interfaces>& info) { return std::string(info.param.name); });

TEST(NetworkStatus, AnOverrideWinsOverTheInstalledService) {
  // Reports carrier data, a value that none of the interface cases above expects, so the answer
  // can only have come from this service.
  struct Fixed : NetworkService {
    NetworkReachability internetReachability() const override { return NetworkReachability::ReachableViaCarrierDataNetwork; }
  } fixed;
  NetworkService::Set(&fixed);
  EXPECT_EQ(NetworkStatus::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  NetworkStatus::SetOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(NetworkStatus::internetReachability(), NetworkReachability::NotReachable);
  // The override and the installed service are both shared by the whole process. They are reset
  // here so later tests start without them, and so the facade does not keep a pointer to the local
  // object.
  NetworkStatus::ClearOverride();
  NetworkService::Set(nullptr);
}

}  // namespace
}  // namespace platform
