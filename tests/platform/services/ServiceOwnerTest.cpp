// The services owner: installs into the facades, removes in reverse order, and lets the
// offline ads take part in an engine's frames on real time.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/services/AdsService.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Haptics.h"
#include "platform/services/NetworkStatus.h"
#include "platform/services/ServiceOwner.h"

namespace platform {
namespace {

// Has static storage, so it outlives the services whose destructors write to it. The test that
// reads it clears it first.
std::vector<std::string> g_journal;

// A service that writes down when it is destroyed and what its facade held then.
struct JournalAnalytics : OfflineAnalytics {
  explicit JournalAnalytics(std::string name) : name_(std::move(name)) {}
  ~JournalAnalytics() override {
    // The destructor body runs while name_ and the object's address are still valid. If the owner
    // destroyed a service before taking it out of its facade, the entry would end in " (still
    // installed)" and the comparison in the test would fail.
    g_journal.push_back("destroy " + name_ + (&AnalyticsService::Get() == this ? " (still installed)" : ""));
  }
  std::string name_;
};
struct JournalHaptics : OfflineHaptics {
  ~JournalHaptics() override {
    g_journal.push_back(std::string("destroy haptics") + (&HapticsService::Get() == this ? " (still installed)" : ""));
  }
};

TEST(ServiceOwner, RemovesInReverseOrderEachOutOfItsFacadeFirst) {
  g_journal.clear();
  ServiceOwner& owner = ServiceOwner::Process();
  {
    // This scope ends with the inner block, and that is what makes the owner remove both services
    // before the journal is read. The analytics reference dangles from then on, so its address is
    // compared inside the block.
    const ServiceOwner::Scope scope = owner.Begin();
    owner.Install(std::make_unique<JournalHaptics>(), &HapticsService::Set);
    auto& analytics = owner.Install(std::make_unique<JournalAnalytics>("analytics"), &AnalyticsService::Set);
    EXPECT_EQ(&AnalyticsService::Get(), &analytics);
    EXPECT_EQ(owner.installedCount(), 2u);
  }
  EXPECT_EQ(g_journal, (std::vector<std::string>{"destroy analytics", "destroy haptics"}));
  EXPECT_EQ(owner.installedCount(), 0u);
  EXPECT_EQ(dynamic_cast<JournalAnalytics*>(&AnalyticsService::Get()), nullptr) << "the default is back";
}

TEST(ServiceOwner, TheOfflineSetFillsEveryFacade) {
  ServiceOwner& owner = ServiceOwner::Process();
  {
    const ServiceOwner::Scope scope = owner.Begin();
    owner.InstallOffline({});
    EXPECT_NE(dynamic_cast<OfflineAdsService*>(&AdsService::Get()), nullptr);
    EXPECT_EQ(owner.offlineAds(), &AdsService::Get());
    EXPECT_NE(dynamic_cast<OfflineAnalytics*>(&AnalyticsService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<OfflineAttribution*>(&AttributionService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<OfflineHaptics*>(&HapticsService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<InterfaceNetworkStatus*>(&NetworkService::Get()), nullptr);
    // Five services: ads, analytics, attribution, haptics and network status, one for each facade
    // checked above.
    EXPECT_EQ(owner.installedCount(), 5u);
  }
  EXPECT_EQ(owner.offlineAds(), nullptr);
  EXPECT_EQ(dynamic_cast<OfflineAdsService*>(&AdsService::Get()), nullptr);
}

TEST(ServiceOwner, AttachedAdsRunOnRealTimeWhileTheGameIsPaused) {
  ServiceOwner& owner = ServiceOwner::Process();
  // Declared before the engine, so the engine is destroyed first, while the ads attached to it
  // still exist.
  const ServiceOwner::Scope scope = owner.Begin();
  OfflineServicesConfig config;
  config.ads.loadSeconds = 0.2f;
  config.ads.autoCloseSeconds = 0.5f;
  owner.InstallOffline(config);
  Engine engine;
  owner.Attach(engine);
  OfflineAdsService& ads = *owner.offlineAds();
  int hidden = 0;
  ads.AddHandler(AdEventKind::InterstitialHidden, [&](const AdEvent&) { ++hidden; });

  engine.clock().timeScale = 0.0f;  // a paused game
  ads.SetSdkKey("key");
  ads.InitializeSdk();
  ads.LoadInterstitial("i");
  // 15 frames of 1/60 s make 0.25 s of real time, which is past the 0.2 s load, although the
  // scaled clock does not move.
  for (int i = 0; i < 15; ++i) engine.RunFrame(1.0 / 60.0);
  ASSERT_TRUE(ads.IsInterstitialReady("i")) << "loads go on while the game is paused";
  ads.ShowInterstitial("i");
  // The ad closes after 0.5 s, which is 30 frames. After 29 frames (about 0.483 s) it still shows,
  // and the single frame below is the 30th.
  for (int i = 0; i < 29; ++i) engine.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(ads.IsInterstitialShowing());
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(ads.IsInterstitialShowing()) << "a shown ad closes by itself on real time";
  engine.RunFrame(1.0 / 60.0);
  // One more frame has run since the ad closed, so a hidden event sent twice would be counted here
  // too.
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(engine.clock().time, 0.0) << "the game's clock stood still";
}

}  // namespace
}  // namespace platform
