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
  // The process id keeps test processes that run at the same time off each other's file. A
  // leftover of the same name has to go first, because sending appends and old lines would be read
  // back as the first ones.
  const auto file = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(file);
  {
    OfflineAnalytics analytics(file);
    analytics.ReportEvent("level_finish", {{"level", 4}, {"result", std::string("win")}});
    // The quotes in the name test the escaping. Putting z before a shows that parameters are not
    // sorted, since sorting would give {"a": 2, "z": 1}.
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
  // Two events make two lines. A third line would mean that the second SendBuffer, called with an
  // empty queue, wrote something.
  EXPECT_FALSE(std::getline(in, third));
  EXPECT_NE(first.find("\"name\": \"level_finish\", \"params\": {\"level\": 4, \"result\": \"win\"}}"), std::string::npos)
      << first;
  // rfind with position 0 can match at the very start alone, so this is a prefix test.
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
  // Events reach sent() even though the file could not be written, and the second failed send adds
  // no second log line.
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
  // Looks for just the first four characters of the key, so a line holding a shortened key would
  // fail as well.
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
  // Three loads count as three starts but one session. The first Init opens it, and the other two
  // each log that it goes on, hence the 2 below.
  EXPECT_EQ(attribution.startCount(), 3);
  EXPECT_EQ(attribution.sessionCount(), 1);
  EXPECT_EQ(log.Count("Attribution: already started; the session goes on"), 2);
}

TEST(OfflineAnalytics, TimesComeFromTheEnginesUnscaledClock) {
  Engine engine;
  engine.clock().timeScale = 0.0f;  // paused: the unscaled clock still runs
  // 30 frames of 0.05 s add up to 1.5 s of unscaled time. The analytics object is made after them,
  // so the expected 1.5 cannot be time since its creation. The check allows a small tolerance
  // because the sum is built from rounded steps.
  for (int i = 0; i < 30; ++i) engine.RunFrame(0.05);
  OfflineAnalytics analytics;
  analytics.ReportEvent("level_start", {{"level", 1}});
  ASSERT_EQ(analytics.queued().size(), 1u);
  EXPECT_NEAR(analytics.queued()[0].time, 1.5, 1e-6);
  EXPECT_EQ(OfflineAnalytics::ToJsonLine(analytics.queued()[0]),
            "{\"t\": 1.500, \"name\": \"level_start\", \"params\": {\"level\": 1}}");
}

TEST(Haptics, ImpactsGoToTheInstalledServiceWhichRecordsThemAndRumbles) {
  OfflineHaptics haptics;
  HapticsService::Set(&haptics);
  std::vector<HapticImpact> rumbles;
  Haptics::SetRumbleHook([&](HapticImpact s) { rumbles.push_back(s); });
  Haptics::Impact(HapticImpact::Light);
  Haptics::Impact(HapticImpact::Heavy);
  Haptics::SetRumbleHook(nullptr);
  Haptics::Impact(HapticImpact::Medium);  // no gamepad: recorded only
  // The service is a local installed by address, so it is withdrawn before it goes out of scope.
  // The hook, which refers to the local rumbles, was cleared above for the same reason.
  HapticsService::Set(nullptr);
  Haptics::Impact(HapticImpact::Heavy);  // no service: felt nowhere
  EXPECT_EQ(haptics.pulses(), (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy, HapticImpact::Medium}));
  EXPECT_EQ(rumbles, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy}));
}

TEST(Haptics, ALongRunKeepsABoundedRecord) {
  OfflineHaptics haptics;
  for (std::size_t i = 0; i < OfflineHaptics::kKeptPulses * 3; ++i) haptics.Impact(HapticImpact::Light);
  // The count covers the whole run, while pulses() holds at most kKeptPulses entries, so the count
  // cannot be taken from the size of the record.
  EXPECT_EQ(haptics.pulseCount(), OfflineHaptics::kKeptPulses * 3);
  EXPECT_LE(haptics.pulses().size(), OfflineHaptics::kKeptPulses);
}

// The interfaces of one network namespace, and what they mean for the game.
struct Interfaces {
  // Becomes the suffix of the test's name, so it must be unique in the list and made of letters,
  // digits or underscores.
  const char* name;
  std::vector<InterfaceAddress> addresses;
  NetworkReachability expected;
};

// An interface entry: name, loopback, up, running, with an internet address.
InterfaceAddress Entry(const char* name, bool loopback, bool up, bool running, bool address) {
  return InterfaceAddress{name, loopback, up, running, address};
}

class InterfaceNetworkStatusTest : public ::testing::TestWithParam<Interfaces> {};

TEST_P(InterfaceNetworkStatusTest, ReachableOnlyThroughAWorkingInterfaceWithAnAddress) {
  const std::vector<InterfaceAddress> addresses = GetParam().addresses;
  // The addresses come from a function passed in, so the cases do not depend on the network of the
  // machine. The lambda holds its own copy of the list.
  EXPECT_EQ(InterfaceNetworkStatus([addresses] { return addresses; }).internetReachability(), GetParam().expected);
}

constexpr auto kNone = NetworkReachability::NotReachable;
constexpr auto kLan = NetworkReachability::ReachableViaLocalAreaNetwork;

// An interface counts when a single entry is not loopback, is up, is running and has an address.
// CableOut fails on running and LinkWithoutAnAddress on the address. SecondInterfaceWorks passes
// through wlan0 although eth0, listed first, is not running.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceNetworkStatusTest,
    ::testing::Values(
        Interfaces{"NoInterfaces", {}, kNone},
        // What a process in a namespace of its own (`unshare -n`) sees.
        Interfaces{"OnlyLoopbackDown", {Entry("lo", true, false, false, false)}, kNone},
        Interfaces{"OnlyLoopbackUp", {Entry("lo", true, true, true, false), Entry("lo", true, true, true, true)}, kNone},
        Interfaces{"CableOut", {Entry("lo", true, true, true, true), Entry("eth0", false, true, false, false),
                                Entry("eth0", false, true, false, true)}, kNone},
        Interfaces{"SwitchedOff", {Entry("eth0", false, false, false, false)}, kNone},
        Interfaces{"LinkWithoutAnAddress", {Entry("wlan0", false, true, true, false)}, kNone},
        Interfaces{"CableInWithAnAddress", {Entry("lo", true, true, true, true), Entry("eth0", false, true, true, false),
                                            Entry("eth0", false, true, true, true)}, kLan},
        Interfaces{"SecondInterfaceWorks", {Entry("eth0", false, true, false, true), Entry("wlan0", false, true, true, true)},
                   kLan}),
    [](const ::testing::TestParamInfo<Interfaces>& info) { return std::string(info.param.name); });

TEST(InterfaceNetworkStatus, ListsTheLoopbackOfThisProcesssNetwork) {
  // Every namespace, even one without network, has its loopback.
  bool loopback = false;
  // This asks the real system, so a loopback entry is all that can be expected on whatever machine
  // runs the test.
  for (const InterfaceAddress& a : ListInterfaceAddresses()) loopback = loopback || a.loopback;
  EXPECT_TRUE(loopback);
}

TEST(NetworkStatus, AnOverrideWinsOverTheInstalledService) {
  struct Fixed : NetworkService {
    NetworkReachability internetReachability() const override { return NetworkReachability::ReachableViaCarrierDataNetwork; }
  } fixed;
  NetworkService::Set(&fixed);
  EXPECT_EQ(NetworkStatus::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  NetworkStatus::SetOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(NetworkStatus::internetReachability(), NetworkReachability::NotReachable);
  // The override and the installed service are shared by the whole process and would reach later
  // tests. The service is also a local object, so its pointer must not stay installed.
  NetworkStatus::ClearOverride();
  NetworkService::Set(nullptr);
}

}  // namespace
}  // namespace platform
