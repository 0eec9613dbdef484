// Starts of the program in one process: each way a start ends leaves no service installed,
// and the next start begins with fresh services.

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/data/BuildSettings.h"
#include "platform/services/AdsService.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServiceOwner.h"

namespace platform {
namespace {

// Runs the program twice in one process for each way a start can fail: first with one option
// spoiled, then with good options. What is at stake is state that outlives a run, namely the
// process-wide ServiceOwner, AdsService and BuildSettings. NothingInstalled looks at it after each
// run, and the started hook looks at it in the middle of the second. Both runs use the same data
// folder, below a directory the fixture empties beforehand.
const std::filesystem::path kFixtures = std::filesystem::path(TINTRAIL_SOURCE_DIR) / "tests/fixtures/app";

// AdsService::Get() hands out a reference, so there is no null to test for; the cast tells whether
// the null service stands behind it.
bool NothingInstalled() {
  return ServiceOwner::Process().installedCount() == 0 && ServiceOwner::Process().offlineAds() == nullptr &&
         dynamic_cast<NullAdsService*>(&AdsService::Get()) != nullptr && BuildSettings::Current().adServiceKey.empty();
}

struct EarlyEnd {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; they reach kFixtures
  // only because it has static storage.
  void (*arrange)(AppOptions&, const std::filesystem::path& dir);
  int exitCode;
};

class ServiceStartTest : public ::testing::TestWithParam<EarlyEnd> {
 protected:
  void SetUp() override {
    // The process id and the case name keep test processes running side by side out of each
    // other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("tintrail-start-" + std::to_string(::getpid()) + "-" + GetParam().name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  AppOptions GoodOptions() const {
    AppOptions o;
    o.headless = true;
    o.frames = 3;
    o.assets = (kFixtures / "assets").string();
    o.scene = "Tiny";
    o.dataDir = (dir_ / "data").string();
    return o;
  }
  std::filesystem::path dir_;
  LogCapture log_;
};

TEST_P(ServiceStartTest, AStartEndedEarlyLeavesNothingInstalledAndASecondStartRuns) {
  AppOptions bad = GoodOptions();
  GetParam().arrange(bad, dir_);
  EXPECT_EQ(RunApp(bad, {}), GetParam().exitCode);
  EXPECT_TRUE(NothingInstalled());

  bool freshServices = false;
  GameHooks hooks;
  hooks.started = [&](Engine&) {
    const auto* ads = ServiceOwner::Process().offlineAds();
    // The null test has to come first, as IsInitialized() is called through the same pointer.
    freshServices = ads && &AdsService::Get() == ads && !ads->IsInitialized() &&
                    ServiceOwner::Process().installedCount() == 6 && !BuildSettings::Current().adServiceKey.empty();
    AnalyticsService::Get().ReportEvent("level_start", {{"level", 1}});
  };
  EXPECT_EQ(RunApp(GoodOptions(), hooks), 0);
  EXPECT_TRUE(freshServices);
  EXPECT_TRUE(NothingInstalled());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "analytics.jsonl")) << "the queue is sent at exit";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ServiceStartTest,
    ::testing::Values(
        EarlyEnd{"BadAssets", [](AppOptions& o, const std::filesystem::path&) { o.assets = (kFixtures / "broken").string(); }, 1},
        EarlyEnd{"BadSettings",
                 [](AppOptions& o, const std::filesystem::path& dir) { o.settings = (dir / "missing.json").string(); }, 2},
        EarlyEnd{"MissingInput",
                 [](AppOptions& o, const std::filesystem::path& dir) { o.input = (dir / "missing.txt").string(); }, 2},
        EarlyEnd{"UnknownScene", [](AppOptions& o, const std::filesystem::path&) { o.scene = "Nowhere"; }, 2}),
    [](const ::testing::TestParamInfo<EarlyEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
