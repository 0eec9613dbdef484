// What the offline ad service shows, drawn over the screen: the banner strip, the house
// interstitial, and its close button, which takes the pointer while the ad is up.

#include <vector>

#include <gtest/gtest.h>

#include "platform/app/OfflineAdsPresenter.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/input/Screen.h"
#include "platform/services/OfflineAds.h"
#include "platform/services/ServiceOwner.h"

namespace platform {
namespace {

// Drives the offline ad service through loading, waiting and showing, then checks what the
// presenter draws into a draw list and which pointer events it takes. The fixture keeps one
// service and one presenter, so the Down and the Up of a press reach the same presenter object,
// and painting reads the same service that the presses act on. The service's time moves by
// explicit Advance calls, which is why each show follows a load and half a second. The last test
// puts the parts into an engine, where running frames moves the time instead.
constexpr float kW = 540.0f;
constexpr float kH = 960.0f;

class OfflineAdsPresenterTest : public ::testing::Test {
 protected:
  OfflineAdsPresenterTest() {
    ads_.SetSdkKey("key");
    ads_.InitializeSdk();
    ads_.Advance(0.0f);
  }
  // The list is new on each call, so empty vertices mean the presenter drew nothing for the
  // service's present state.
  DrawList2D Paint() const {
    DrawList2D list;
    OfflineAdsPresenter::Paint(ads_, list, kW, kH);
    return list;
  }
  // An interstitial loaded and shown.
  void ShowHouseAd() {
    ads_.LoadInterstitial("i");
    ads_.Advance(0.5f);
    ads_.ShowInterstitial("i");
    // A failed ASSERT_TRUE returns from this helper only; the calling test would still run on.
    ASSERT_TRUE(ads_.IsInterstitialShowing());
  }
  // The result tells whether the presenter took the event; false leaves it to the game.
  bool Press(PointerAction action, const Vec2& at) { return presenter_.HandlePointer(ads_, {action, at}, kW, kH); }
  void Click(const Vec2& at) {
    Press(PointerAction::Down, at);
    Press(PointerAction::Up, at);
  }

  OfflineAdsService ads_;
  OfflineAdsPresenter presenter_;
};

TEST_F(OfflineAdsPresenterTest, AShownBannerIsAStripAlongItsEdgeInItsBackground) {
  EXPECT_TRUE(Paint().vertices.empty()) << "nothing shown, nothing drawn";
  for (const BannerPosition position : {BannerPosition::BottomCenter, BannerPosition::TopCenter}) {
    // A new service for each position keeps the first banner out of the second pass, where it
    // would draw outside the strip under test.
    OfflineAdsService ads;
    ads.CreateBanner("b", position);
    ads.SetBannerBackgroundColor("b", Rgba(0.2f, 0.4f, 0.6f, 1));
    ads.ShowBanner("b");
    ads.Advance(0.5f);
    DrawList2D list;
    OfflineAdsPresenter::Paint(ads, list, kW, kH);
    ASSERT_FALSE(list.vertices.empty());
    const LayoutRect strip = OfflineAdsPresenter::BannerRect(position, kW, kH);
    // y grows upwards here: the top strip starts at 960 minus its height, the bottom one at 0.
    EXPECT_EQ(strip.min.y, position == BannerPosition::TopCenter ? kH - strip.height() : 0.0f);
    EXPECT_EQ(strip.min.x, 0.0f);
    EXPECT_EQ(strip.max.x, kW);
    EXPECT_GT(strip.height(), 40.0f);
    EXPECT_LT(strip.height(), kH * 0.1f);
    for (const Vertex2D& v : list.vertices) EXPECT_TRUE(strip.Contains(v.position)) << "nothing outside the strip";
    EXPECT_EQ(list.vertices[0].color, Rgba(0.2f, 0.4f, 0.6f, 1)) << "the banner's background first";
  }
}

TEST_F(OfflineAdsPresenterTest, TheHouseAdCoversTheScreenTakesThePointerAndClosesOnItsButton) {
  EXPECT_FALSE(Press(PointerAction::Down, {10, 10})) << "no ad up: the game's pointer";
  ShowHouseAd();
  bool coversCorners = false;
  // Looks for a vertex exactly at (540, 960), the corner opposite the origin.
  for (const Vertex2D& v : Paint().vertices) coversCorners |= v.position == Vec2(kW, kH);
  EXPECT_TRUE(coversCorners);

  Click({kW * 0.5f, kH * 0.5f});  // anywhere but the button
  EXPECT_TRUE(ads_.IsInterstitialShowing());
  const LayoutRect close = OfflineAdsPresenter::CloseButtonRect(kW, kH);
  EXPECT_TRUE(Press(PointerAction::Down, close.center()));
  // The ad takes this Up at (270, 480) as well, though it has no effect: closing needs both Down
  // and Up on the button.
  EXPECT_TRUE(Press(PointerAction::Up, {kW * 0.5f, kH * 0.5f}));
  EXPECT_TRUE(ads_.IsInterstitialShowing()) << "a press that leaves the button does not close";
  Click(close.center());
  EXPECT_FALSE(ads_.IsInterstitialShowing());
  EXPECT_TRUE(Paint().vertices.empty());
}

TEST_F(OfflineAdsPresenterTest, APressThatWentDownOnAnEarlierAdDoesNotCloseTheNext) {
  ShowHouseAd();
  const Vec2 close = OfflineAdsPresenter::CloseButtonRect(kW, kH).center();
  Press(PointerAction::Down, close);
  // Closed on the service directly, so the presenter gets no Up for the press it has seen go down.
  // The Up below then arrives while another ad is showing.
  ads_.CloseInterstitial();  // closed by itself while the finger is down
  ShowHouseAd();
  EXPECT_TRUE(Press(PointerAction::Up, close));
  EXPECT_TRUE(ads_.IsInterstitialShowing());
}

TEST(OfflineAdsPresenterInAnEngine, TheGameDoesNotSeeAPressOnTheAdAndHasThePointerBackOnceItCloses) {
  ServiceOwner& owner = ServiceOwner::Process();
  // Declared before the engine, so it is destroyed after it: locals go in reverse order.
  const ServiceOwner::Scope scope = owner.Begin();
  owner.InstallOffline({});
  Screen::SetSize(540, 960);
  Engine engine;
  PointerInput& pointer = PointerInput::Of(engine);
  owner.Attach(engine);
  OfflineAdsPresenter::Attach(engine);
  OfflineAdsService& ads = *owner.offlineAds();
  int hidden = 0;
  ads.AddHandler(AdEventKind::InterstitialHidden, [&](const AdEvent&) { ++hidden; });
  ads.LoadInterstitial("i");
  // 31 frames of 1/60 s make about 0.517 s, just over the half second the other tests give a load.
  for (int i = 0; i < 31; ++i) engine.RunFrame(1.0 / 60.0);
  ASSERT_TRUE(ads.IsInterstitialReady("i"));
  ads.ShowInterstitial("i");

  pointer.Push({PointerAction::Down, {270, 480}});
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(pointer.GetMouseButton()) << "the game does not see a press on the ad";
  pointer.Push({PointerAction::Up, {270, 480}});
  // The Up of the earlier press and a whole click on the button wait together for a single frame,
  // so the events must be handled one by one and in order for the ad to close.
  const Vec2 close = OfflineAdsPresenter::CloseButtonRect(540, 960).center();
  pointer.Push({PointerAction::Down, close});
  pointer.Push({PointerAction::Up, close});
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(ads.IsInterstitialShowing());
  EXPECT_EQ(hidden, 1);
  pointer.Push({PointerAction::Down, {270, 480}});
  engine.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(pointer.GetMouseButtonDown()) << "with the ad gone the game has the pointer again";
}

}  // namespace
}  // namespace platform
