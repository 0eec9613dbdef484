// The offline ad service: initialisation a frame later, loads after a delay, injected
// failures, what it shows and its closing, on real time. How it is drawn and closed by the
// player: tests/platform/app/OfflineAdsPresenterTest.cpp.

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/OfflineAds.h"

namespace platform {
namespace {

// Records every event the service raises.
class OfflineAdsTest : public ::testing::Test {
 protected:
  // The default argument makes this constructor callable without arguments, as TEST_F needs, while
  // a derived fixture can pass its own timings. Handlers for all the listed kinds append to the
  // one vector, so its order is the order in which the service raised them, across banners and
  // interstitials.
  explicit OfflineAdsTest(OfflineAdsOptions options = {}) : ads_(options) {
    for (AdEventKind kind : {AdEventKind::Initialized, AdEventKind::BannerLoaded, AdEventKind::BannerLoadFailed,
                             AdEventKind::InterstitialLoaded, AdEventKind::InterstitialLoadFailed,
                             AdEventKind::InterstitialFailedToDisplay, AdEventKind::InterstitialHidden})
      ads_.AddHandler(kind, [this](const AdEvent& e) { events_.push_back(e); });
  }
  std::vector<AdEventKind> Kinds() const {
    std::vector<AdEventKind> out;
    for (const AdEvent& e : events_) out.push_back(e.kind);
    return out;
  }
  // Initialisation completes only in an Advance, so a zero step finishes it without using up any
  // load time. Clearing drops the Initialized event; tests that start here compare event lists
  // holding only what they caused.
  void Initialize() {
    ads_.SetSdkKey("key");
    ads_.InitializeSdk();
    ads_.Advance(0.0f);
    events_.clear();
  }
  // Keeps the order in which the service visits its banners, and the tests compare the whole
  // vector, so that order counts too.
  std::vector<std::pair<BannerPosition, Rgba>> Shown() const {
    std::vector<std::pair<BannerPosition, Rgba>> out;
    ads_.ForEachShownBanner([&](BannerPosition p, const Rgba& background) { out.emplace_back(p, background); });
    return out;
  }

  OfflineAdsService ads_;
  std::vector<AdEvent> events_;
};

TEST_F(OfflineAdsTest, InitialisationEndsAtTheNextAdvanceOnce) {
  ads_.SetSdkKey("key");
  ads_.InitializeSdk();
  // The second call comes while the first is still pending. Both must end in a single Initialized
  // event, and the extra Advance(1.0f) below gives a duplicate time to appear.
  ads_.InitializeSdk();
  EXPECT_FALSE(ads_.IsInitialized());
  EXPECT_TRUE(events_.empty()) << "nothing is raised inside the call";
  ads_.Advance(0.0f);
  EXPECT_TRUE(ads_.IsInitialized());
  ads_.Advance(1.0f);
  EXPECT_EQ(Kinds(), std::vector<AdEventKind>{AdEventKind::Initialized});
}

TEST_F(OfflineAdsTest, ABannerLoadsAfterTheDelayAndIsShownWhereItWasCreated) {
  Initialize();
  ads_.CreateBanner("b", BannerPosition::BottomCenter);
  // Showing during the load is remembered: the banner becomes visible when it loads, with no
  // second ShowBanner.
  ads_.ShowBanner("b");
  EXPECT_EQ(ads_.LoadsInFlight("b"), 1) << "showing a banner that is loading loads nothing more";
  // The default load delay is 0.5: 0.4 falls short of it, and the further 0.1 below completes it.
  ads_.Advance(0.4f);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(ads_.IsBannerVisible("b"));
  EXPECT_TRUE(Shown().empty()) << "nothing is shown before it loads";
  ads_.Advance(0.1f);
  ASSERT_EQ(Kinds(), std::vector<AdEventKind>{AdEventKind::BannerLoaded});
  EXPECT_EQ(events_[0].adUnitId, "b");
  EXPECT_TRUE(ads_.IsBannerVisible("b"));
  const auto white = std::make_pair(BannerPosition::BottomCenter, Rgba(1, 1, 1, 1));
  EXPECT_EQ(Shown(), std::vector{white}) << "white behind the banner by default";
  ads_.CreateBanner("t", BannerPosition::TopCenter);
  ads_.SetBannerBackgroundColor("t", Rgba(0, 0, 0, 1));
  ads_.Advance(0.5f);
  EXPECT_EQ(Shown(), std::vector{white}) << "a banner loaded but never shown stays hidden";
  ads_.ShowBanner("t");
  EXPECT_EQ(Shown(), (std::vector{white, std::make_pair(BannerPosition::TopCenter, Rgba(0, 0, 0, 1))}));
}

TEST_F(OfflineAdsTest, InjectedFailuresHitTheNextLoadsInOrderWithTheNoFillCode) {
  Initialize();
  // One count is shared by banners and interstitials: the banner load takes it from 2 to 1 and the
  // interstitial load from 1 to 0, so the next two loads succeed.
  ads_.FailNextLoads(2);
  ads_.CreateBanner("b", BannerPosition::BottomCenter);
  ads_.LoadInterstitial("i");
  ads_.Advance(0.5f);
  ASSERT_EQ(Kinds(), (std::vector<AdEventKind>{AdEventKind::BannerLoadFailed, AdEventKind::InterstitialLoadFailed}));
  EXPECT_EQ(events_[1].errorCode, OfflineAdsService::kNoFillError);
  events_.clear();
  ads_.ShowBanner("b");  // a failed banner loads again when shown
  ads_.LoadInterstitial("i");
  ads_.Advance(0.5f);
  EXPECT_EQ(Kinds(), (std::vector<AdEventKind>{AdEventKind::BannerLoaded, AdEventKind::InterstitialLoaded}));
  EXPECT_EQ(ads_.failLoads(), 0);
}

TEST_F(OfflineAdsTest, EveryInterstitialRequestIsAnsweredOnceAlsoWhileOneIsLoadingOrReady) {
  Initialize();
  ads_.LoadInterstitial("i");
  ads_.LoadInterstitial("i");
  EXPECT_EQ(ads_.LoadsInFlight("i"), 2) << "a request on its way does not swallow the next";
  ads_.Advance(0.5f);
  EXPECT_EQ(Kinds(), (std::vector<AdEventKind>{AdEventKind::InterstitialLoaded, AdEventKind::InterstitialLoaded}));
  events_.clear();
  ads_.LoadInterstitial("i");
  ads_.Advance(0.5f);
  EXPECT_EQ(Kinds(), std::vector<AdEventKind>{AdEventKind::InterstitialLoaded}) << "a ready ad answers loaded";
  events_.clear();
  // A request that fails while an ad is ready is answered as failed; the ready ad stays.
  ads_.FailNextLoads(1);
  ads_.LoadInterstitial("i");
  ads_.Advance(0.5f);
  EXPECT_EQ(Kinds(), std::vector<AdEventKind>{AdEventKind::InterstitialLoadFailed});
  EXPECT_TRUE(ads_.IsInterstitialReady("i"));
  EXPECT_EQ(ads_.LoadsInFlight("i"), 0);
}

TEST_F(OfflineAdsTest, AShownInterstitialIsUsedUpAndItsCloseIsRaisedAtTheNextAdvance) {
  Initialize();
  ads_.LoadInterstitial("i");
  ads_.Advance(0.5f);
  events_.clear();
  // With nothing showing this must queue no event. A stray InterstitialHidden would come out in
  // Advance(10.0f) and break the check that events_ is still empty.
  ads_.CloseInterstitial();
  EXPECT_FALSE(ads_.IsInterstitialShowing());
  ads_.ShowInterstitial("i");
  EXPECT_TRUE(ads_.IsInterstitialShowing());
  EXPECT_EQ(ads_.interstitialsShown(), 1);
  EXPECT_FALSE(ads_.IsInterstitialReady("i")) << "a shown ad is used up";
  ads_.Advance(10.0f);
  EXPECT_TRUE(ads_.IsInterstitialShowing()) << "only its close button closes it";
  ads_.CloseInterstitial();
  EXPECT_FALSE(ads_.IsInterstitialShowing());
  EXPECT_TRUE(events_.empty()) << "the close is raised at the next advance";
  ads_.Advance(0.0f);
  EXPECT_EQ(Kinds(), std::vector<AdEventKind>{AdEventKind::InterstitialHidden});
}

TEST_F(OfflineAdsTest, ShowingWithoutAReadyAdOrWithAnInjectedFaultFailsToDisplay) {
  Initialize();
  // No ad is ready, so this fails, but the event waits for the next Advance. That is the 0.5 step,
  // which raises it ahead of the load's result; hence the expected order of failed, loaded,
  // failed.
  ads_.ShowInterstitial("i");
  ads_.LoadInterstitial("i");
  ads_.Advance(0.5f);
  ads_.FailNextDisplay();
  ads_.ShowInterstitial("i");
  EXPECT_FALSE(ads_.IsInterstitialShowing());
  // The injected fault uses up the ready ad although it was never on screen, so another show needs
  // a new load.
  EXPECT_FALSE(ads_.IsInterstitialReady("i"));
  ads_.Advance(0.0f);
  EXPECT_EQ(Kinds(), (std::vector<AdEventKind>{AdEventKind::InterstitialFailedToDisplay, AdEventKind::InterstitialLoaded,
                                               AdEventKind::InterstitialFailedToDisplay}));
  EXPECT_EQ(events_.back().errorCode, OfflineAdsService::kDisplayError);
}

// Same fixture with a load delay of 0.5 and interstitials that close themselves after 2.0, where
// the default options leave them open until CloseInterstitial.
class UnattendedAdsTest : public OfflineAdsTest {
 protected:
  UnattendedAdsTest() : OfflineAdsTest(OfflineAdsOptions{0.5f, 2.0f, 0}) {}
};

TEST_F(UnattendedAdsTest, AShownInterstitialClosesByItselfAfterItsTime) {
  Initialize();
  ads_.LoadInterstitial("i");
  ads_.Advance(0.5f);
  ads_.ShowInterstitial("i");
  // 19 steps of 0.1 make 1.9, just under the 2.0 display time; the twentieth reaches it.
  for (int i = 0; i < 19; ++i) ads_.Advance(0.1f);
  EXPECT_TRUE(ads_.IsInterstitialShowing());
  ads_.Advance(0.1f);
  EXPECT_FALSE(ads_.IsInterstitialShowing());
  // A timed close raises its event within the Advance that closes the ad, unlike
  // CloseInterstitial, whose event waits for the next one. Only the last kind is checked, as the
  // InterstitialLoaded event is still in the list.
  EXPECT_EQ(Kinds().back(), AdEventKind::InterstitialHidden);
}

}  // namespace
}  // namespace platform
