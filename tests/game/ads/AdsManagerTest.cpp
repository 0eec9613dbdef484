// AdsManager against the offline mediation service: the flows of service events into log
// lines, retries and analytics events; shows; reloads; one retry loop per unit.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/ads/SessionTimer.h"
#include "platform/data/BuildSettings.h"
#include "platform/services/Analytics.h"
#include "platform/services/NetworkStatus.h"
#include "platform/services/ServiceOwner.h"
#include "platform/time/Time.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::AdEventKind;
using platform::AnalyticsService;
using platform::GameObject;
using platform::NetworkReachability;
using platform::NetworkStatus;
using platform::OfflineAdsService;
using platform::ServiceOwner;

// The game's scene as far as ads go: the manager on "Canvas" and the pacing timer.
class AdsScene : public platform::SceneSource {
 public:
  // The two objects belong to `store`, and `roots_` only points at them, so the store has to
  // outlive this source. The test fixture passes its templates scene.
  explicit AdsScene(platform::Scene& store) {
    GameObject* canvas = store.CreateGameObject("Canvas");
    canvas->AddComponent<AdsManager>();
    GameObject* timer = store.CreateGameObject("SessionTimer");
    timer->AddComponent<SessionTimer>();
    roots_ = {canvas, timer};
  }
  // The engine gets a pointer to the member itself, so this object must stay in place while it is
  // the engine's scene source. A name other than "Main" gives null.
  const std::vector<GameObject*>* FindSceneRoots(std::string_view name) const override {
    return name == "Main" ? &roots_ : nullptr;
  }

 private:
  std::vector<GameObject*> roots_;
};

// The fixture installs the offline services and the scene source but loads nothing, so a test can
// arrange failures before the first load. After that, time moves only when frames are run.
class AdsManagerTest : public platform::testing::GameFixture {
 protected:
  AdsManagerTest() : services_(ServiceOwner::Process().Begin()), scene_(templates()) {
    auto settings = std::make_unique<platform::BuildSettings>();
    std::string error;
    EXPECT_TRUE(platform::LoadBuildSettings(platform::BuildSettings::DefaultPath(), *settings, error)) << error;
    // `Banner()` and `Interstitial()` read their unit ids through the current settings, so this
    // has to happen before a test asks for either.
    services_.owner().Install(std::move(settings), &platform::BuildSettings::SetCurrent);
    services_.owner().InstallOffline({});
    services_.owner().Attach(engine());
    // Both pointers are taken after the offline services are installed and stay owned by them.
    // `Events()` uses `analytics_` unchecked, so it relies on the cast having found an
    // `OfflineAnalytics`.
    ads_ = services_.owner().offlineAds();
    analytics_ = dynamic_cast<platform::OfflineAnalytics*>(&AnalyticsService::Get());
    engine().SetSceneSource(&scene_);
    // With this network state the last field of an event line is 1. A flow that sets its own state
    // replaces it before the scene loads.
    NetworkStatus::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  ~AdsManagerTest() override {
    // The override and the two static references outlive the fixture, so they are cleared here.
    // Otherwise the next test in the same process would begin with this one's network state,
    // manager and timer.
    NetworkStatus::ClearOverride();
    AdsManager::_live.Reset();
    SessionTimer::_instance.Reset();
  }

  // The log is cleared after the load, so the expected lines begin with what the first frames
  // write. The assertion leaves only this function: a test goes on after a failed load.
  void Start() {
    ASSERT_TRUE(engine().LoadSceneNow("Main"));
    log().Clear();
  }
  // Seconds become frames at 60 a second, rounded so that a product just under a whole number
  // loses no frame: 2.95 s is 177 frames and 0.1 s is 6.
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }
  // `LoadScene` only asks for the load, and the frame that follows carries it out. On return the
  // new scene's manager is live and has made its first requests.
  void Reload() {
    platform::SceneManager::LoadScene("Main");
    RunFrames(1);
  }
  static const std::string& Banner() { return platform::BuildSettings::Current().bannerAndroid; }
  static const std::string& Interstitial() { return platform::BuildSettings::Current().interstitialAndroid; }

  // Every event reported so far, sent or waiting, as "name ad_type placement result connection".
  std::vector<std::string> Events() const {
    // Sent events come before waiting ones, which lets tests take `back()` as the newest event.
    // Parameter keys are dropped, so an expected line depends on the order of the parameters.
    std::vector<std::string> out;
    auto add = [&](const platform::AnalyticsEvent& e) {
      std::string line = e.name;
      for (const auto& [key, value] : e.params)
        line += " " + (std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value));
      out.push_back(line);
    };
    for (const auto& e : analytics_->sent()) add(e);
    for (const auto& e : analytics_->queued()) add(e);
    return out;
  }
  int CountEvents(const std::string& event) const {
    int n = 0;
    // The whole line has to match, so the same event reported with connection 0 is not counted
    // under a text ending in 1.
    for (const std::string& e : Events()) n += e == event;
    return n;
  }
  // Loads asked for and retries waiting for `unit`: at most one may be pending.
  int Pending(const std::string& unit, const char* retry) {
    AdsManager* live = AdsManager::Live();
    // `retry` is the method name under which the scheduler holds the delayed call. `IsInvoking`
    // answers yes or no, so two waiting retries would still add 1 here; the ten-run test uses
    // `InvokeCount` to tell them apart.
    return ads_->LoadsInFlight(unit) + (live && scheduler().IsInvoking(*live, retry) ? 1 : 0);
  }

  // Declared before the scene source, so it is built first and destroyed after it.
  ServiceOwner::Scope services_;
  AdsScene scene_;
  OfflineAdsService* ads_ = nullptr;
  platform::OfflineAnalytics* analytics_ = nullptr;
};

// ---- The flows, as tables of what the service does and what the game writes. ----

struct Flow {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // Counted over both units together: 4 makes the banner and the interstitial fail twice.
  int failLoads;
  NetworkReachability network;
  double seconds;
  std::vector<std::string> lines;
  std::vector<std::string> events;
};

class AdsFlowTest : public AdsManagerTest, public ::testing::WithParamInterface<Flow> {};

TEST_P(AdsFlowTest, ServiceEventsGiveTheseLinesRetriesAndEvents) {
  const Flow& flow = GetParam();
  // Network state and failures are set before `Start()`, because the first requests follow from
  // the scene load.
  NetworkStatus::SetOverride(flow.network);
  ads_->FailNextLoads(flow.failLoads);
  Start();
  RunSeconds(flow.seconds);
  // Both lists are compared whole and in order, so an extra line or event fails the test just as a
  // missing one does.
  EXPECT_EQ(log().lines(), flow.lines);
  EXPECT_EQ(Events(), flow.events);
  EXPECT_TRUE(ads_->IsBannerVisible(Banner()));
  EXPECT_TRUE(ads_->IsInterstitialReady(Interstitial()));
  EXPECT_EQ(ads_->bannerCount(), 1);
  EXPECT_EQ(Pending(Banner(), "LoadBanner") + Pending(Interstitial(), "LoadInterstitial"), 0) << "nothing left to do";
}

// Both requests are written before either answer, because the two loads run side by side.
const std::vector<std::string> kFirstStartLines = {"Mediation service initialized", "Loading banner...", "Showing banner...",
                                                   "Loading intertitial...", "Banner ad loaded", "Banner ad watched",
                                                   "Interstitial loaded"};
// A round starts with the answers to the previous requests and ends with the new requests. Rounds
// can therefore be chained after the opening lines and closed by the lines of a successful load.
const std::vector<std::string> kFailedRound = {"Failed load: 204", "Retrying in 3s...",
                                               "Interstitial failed to load with error code: 204", "Showing banner...",
                                               "Loading intertitial..."};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// In the last row, a load takes 0.5 s and a retry waits 3 s, so answers come at about 0.5, 4.0 and
// 7.5 s. The first two rounds use up the four failures, the third succeeds, and 8 s covers it. In
// the second row the loads still succeed without a network; just the connection field changes.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsFlowTest,
    ::testing::Values(
        Flow{"FirstStartWithFill", 0, NetworkReachability::ReachableViaLocalAreaNetwork, 1.0, kFirstStartLines,
             {"video_ads_started banner game start 1", "video_ads_available banner game available 1",
              "video_ads_watch banner game watched 1", "video_ads_available interstitial ad_on_replay success 1"}},
        Flow{"NoNetworkStillReportsWithConnectionZero", 0, NetworkReachability::NotReachable, 1.0, kFirstStartLines,
             {"video_ads_started banner game start 0", "video_ads_available banner game available 0",
              "video_ads_watch banner game watched 0", "video_ads_available interstitial ad_on_replay success 0"}},
        Flow{"EveryLoadFailsTwiceThenSucceeds", 4, NetworkReachability::ReachableViaLocalAreaNetwork, 8.0,
             Join({{"Mediation service initialized", "Loading banner...", "Showing banner...", "Loading intertitial..."},
                   kFailedRound,
                   kFailedRound,
                   {"Banner ad loaded", "Banner ad watched", "Interstitial loaded"}}),
             {"video_ads_started banner game start 1", "video_ads_available banner game not_available 1",
              "video_ads_available interstitial ad_on_replay not_available 1", "video_ads_started banner game start 1",
              "video_ads_available banner game not_available 1",
              "video_ads_available interstitial ad_on_replay not_available 1", "video_ads_started banner game start 1",
              "video_ads_available banner game available 1", "video_ads_watch banner game watched 1",
              "video_ads_available interstitial ad_on_replay success 1"}}),
    [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, AFailedLoadIsRetriedThreeSecondsLaterOnTheGamesClock) {
  // More failures than the test can use up, so no load succeeds and the retries keep coming.
  ads_->FailNextLoads(1000);
  Start();
  ASSERT_TRUE(RunUntil([&] { return log().Contains("Failed load: 204"); }));
  log().Clear();
  // 177 frames end just before the 3 s are over, and the 6 frames below bring the total to 183,
  // just past them. The retry has to fall in that gap.
  RunSeconds(2.95);
  EXPECT_FALSE(log().Contains("Loading intertitial..."));
  RunSeconds(0.1);
  EXPECT_EQ(log().Count("Loading intertitial..."), 1);

  // A paused game waits with its retries (the delayed calls run on the game's clock).
  ASSERT_TRUE(RunUntil([&] { return log().Count("Failed load: 204") == 1; }));
  platform::Time::SetTimeScale(0.0f);
  // More than three times the retry delay passes in frames, yet the count stays at the one request
  // made before the pause.
  RunSeconds(10.0);
  EXPECT_EQ(log().Count("Loading intertitial..."), 1);
  // The time scale is shared state, so it is put back to normal for whatever runs next.
  platform::Time::SetTimeScale(1.0f);
}

// ---- Showing an interstitial at a level end. ----

TEST_F(AdsManagerTest, AShownInterstitialClosedByThePlayerIsReportedAndResetsTheTimer) {
  Start();
  // One second is enough for the load, which takes half a second, so an interstitial is ready.
  RunSeconds(1.0);
  SessionTimer* timer = SessionTimer::Instance();
  ASSERT_NE(timer, nullptr);
  timer->SetStartTimer(true);
  // Set by hand, which spares the test the 35 seconds of play the timer would need.
  timer->SetReadyToShowAd(true);
  log().Clear();
  const std::size_t before = Events().size();

  AdsManager::Live()->ShowInterstitial();
  // The line and the start event are checked before a frame has run, so both must come from the
  // call itself.
  EXPECT_EQ(log().lines(), std::vector<std::string>{"Showing interstitail..."});
  EXPECT_EQ(Events().back(), "video_ads_started interstitial ad_on_replay start 1");
  RunFrames(5);
  EXPECT_TRUE(ads_->IsInterstitialShowing()) << "it stays until closed";
  ads_->CloseInterstitial();  // as its close button does
  RunFrames(1);
  EXPECT_FALSE(ads_->IsInterstitialShowing());
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"Showing interstitail...", "Interstitial dismissed"}));
  const std::vector<std::string> events = Events();
  // Two more events than before: the start of the show and the watch. Closing reports nothing
  // else.
  ASSERT_EQ(events.size(), before + 2);
  EXPECT_EQ(events.back(), "video_ads_watch interstitial continue_play watched 1");
  EXPECT_FALSE(timer->ReadyToShowAd());
  // Not compared with 0, because the frame run after the close may already have been counted,
  // about 0.017 s.
  EXPECT_LT(timer->time, 0.05f) << "counting from 0 again";
  EXPECT_EQ(ads_->LoadsInFlight(Interstitial()), 0) << "the next request comes with the next run";
}

TEST_F(AdsManagerTest, ALevelEndWithoutAReadyInterstitialLogsAdNotReadyAndChangesNothing) {
  // With no load succeeding there is nothing to show. After one second the first failure is in and
  // its retry is still waiting.
  ads_->FailNextLoads(1000);
  Start();
  RunSeconds(1.0);
  SessionTimer* timer = SessionTimer::Instance();
  timer->SetStartTimer(true);
  timer->SetReadyToShowAd(true);
  log().Clear();
  const std::vector<std::string> before = Events();
  // Compared with the value before the call, not with 0, so the check does not depend on where the
  // retry cycle stands.
  const int inFlight = ads_->LoadsInFlight(Interstitial());

  AdsManager::Live()->ShowInterstitial();
  EXPECT_EQ(log().lines(), std::vector<std::string>{"Ad not ready"});
  EXPECT_EQ(Events(), before) << "nothing reported";
  EXPECT_EQ(ads_->LoadsInFlight(Interstitial()), inFlight) << "nothing loaded";
  EXPECT_TRUE(timer->ReadyToShowAd()) << "the next level end tries again";
  EXPECT_FALSE(ads_->IsInterstitialShowing());
}

TEST_F(AdsManagerTest, AnInterstitialThatCannotBeShownIsReportedAndLoadedAgainAtOnce) {
  Start();
  RunSeconds(1.0);
  ads_->FailNextDisplay();
  log().Clear();
  AdsManager::Live()->ShowInterstitial();
  RunFrames(1);
  // The new request appears within one frame, unlike the one after a failed load, which waits 3 s.
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"Showing interstitail...",
                                                     "Interstitial failed to display with error code: -23",
                                                     "Loading intertitial..."}));
  // A failed load reports this same event, so the two cases differ in the log and not in
  // analytics.
  EXPECT_EQ(Events().back(), "video_ads_available interstitial ad_on_replay not_available 1");
  RunSeconds(0.6);
  EXPECT_EQ(log().lines().back(), "Interstitial loaded");
  EXPECT_TRUE(ads_->IsInterstitialReady(Interstitial()));
}

// ---- Reloads: the handlers stay those of the first scene and reach the live manager. ----

TEST_F(AdsManagerTest, EventsReachTheLiveManagerAcrossReloadsWithLoadsFailuresAndShows) {
  // A reload while the initialisation is still pending.
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  // No frame runs between the two loads, so the first manager is replaced before the service has
  // answered. The counts below show that the second load starts neither a second initialisation
  // nor a second interstitial load.
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  RunSeconds(1.0);
  EXPECT_EQ(log().Count("Mediation service initialized"), 1);
  EXPECT_EQ(log().Count("Interstitial loaded"), 1);
  // This pointer is used across the reloads below. That works because the first timer survives
  // scene loads while the managers are replaced.
  SessionTimer* timer = SessionTimer::Instance();
  timer->SetStartTimer(true);

  // A reload with both units ready: the banner is reported and shown again, and an
  // interstitial is asked for all the same (the service answers that it is loaded).
  log().Clear();
  Reload();
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"Showing banner...", "Loading intertitial..."}));
  EXPECT_EQ(ads_->LoadsInFlight(Interstitial()), 1);

  // Shown, then the scene reloads while the ad is up: its close reaches the new manager.
  timer->SetReadyToShowAd(true);
  // Held as a `Ref` because a plain pointer could not tell that its object was destroyed.
  const platform::Ref<AdsManager> shower = AdsManager::Live();
  shower->ShowInterstitial();
  Reload();
  ASSERT_TRUE(shower.IsEmpty()) << "the manager that showed it is gone";
  ASSERT_NE(AdsManager::Live(), nullptr);
  log().Clear();
  ads_->CloseInterstitial();
  RunFrames(1);
  EXPECT_EQ(log().lines(), std::vector<std::string>{"Interstitial dismissed"});
  EXPECT_FALSE(timer->ReadyToShowAd());

  // A show that fails and whose new load fails too: its retry is pending when the scene
  // reloads; it goes with the old manager, and the new run asks for an interstitial at once.
  RunSeconds(1.0);
  ASSERT_TRUE(ads_->IsInterstitialReady(Interstitial())) << "requested at the reload during the show";
  // Two failures are lined up: the show fails, and so does the load requested in answer to it. The
  // 0.6 s below outlast that load but not the 3 s retry delay, so a retry is waiting when the
  // scene reloads.
  ads_->FailNextDisplay();
  ads_->FailNextLoads(1);
  AdsManager::Live()->ShowInterstitial();
  RunSeconds(0.6);
  ASSERT_EQ(log().Count("Failed load: 204"), 1);
  log().Clear();
  Reload();
  EXPECT_EQ(log().lines(), (std::vector<std::string>{"Showing banner...", "Loading intertitial..."}));
  EXPECT_EQ(ads_->LoadsInFlight(Interstitial()), 1);
  EXPECT_FALSE(scheduler().IsInvoking(*AdsManager::Live(), "LoadInterstitial"));
  log().Clear();
  // Long enough to pass the moment at which the old retry was due, about 2.9 s after the reload.
  // Had it survived, a second "Loading" line would be in the log.
  RunSeconds(3.5);
  EXPECT_EQ(log().lines(), std::vector<std::string>{"Interstitial loaded"}) << "the old manager's retry went with it";

  // Once per process: one handler of each kind, one banner, each event handled once.
  for (AdEventKind kind : {AdEventKind::Initialized, AdEventKind::BannerLoaded, AdEventKind::BannerLoadFailed,
                           AdEventKind::InterstitialLoaded, AdEventKind::InterstitialLoadFailed,
                           AdEventKind::InterstitialFailedToDisplay, AdEventKind::InterstitialHidden})
    EXPECT_EQ(ads_->HandlerCount(kind), 1u) << static_cast<int>(kind);
  EXPECT_EQ(ads_->bannerCount(), 1);
  // Two shows were attempted, but one failed to display, so a single watch is reported.
  EXPECT_EQ(CountEvents("video_ads_watch interstitial continue_play watched 1"), 1);
  // The two back-to-back loads at the start count as one run, and the three reloads make the other
  // three.
  EXPECT_EQ(CountEvents("video_ads_available interstitial ad_on_replay success 1"), 4) << "one a run";
}

TEST_F(AdsManagerTest, EveryRunReportsAndShowsTheBannerAndAsksForAnInterstitial) {
  // Runs of different lengths, some ending while a load is on its way or an ad is ready.
  Start();
  // Runs of 0.2 and 0.1 s end before their 0.5 s load is answered, while the longer ones end with
  // an ad ready.
  const double lengths[6] = {1.0, 0.2, 2.5, 0.7, 0.1, 1.5};
  for (std::size_t run = 0; run < 6; ++run) {
    if (run > 0) Reload();
    RunSeconds(lengths[run]);
  }
  RunSeconds(1.0);
  EXPECT_EQ(CountEvents("video_ads_started banner game start 1"), 6);
  EXPECT_EQ(log().Count("Loading intertitial..."), 6);
  // Six requests give six answers, so a load still on its way at a reload is not lost: its answer
  // reaches the manager of the next run.
  EXPECT_EQ(log().Count("Interstitial loaded"), 6);
  EXPECT_EQ(CountEvents("video_ads_available interstitial ad_on_replay success 1"), 6);
}

TEST_F(AdsManagerTest, TenRunsWithEveryLoadFailingNeverHoldTwoRetriesOfOneUnit) {
  ads_->FailNextLoads(1000000);
  Start();
  // The lengths fall on both sides of the 3.5 s failure cycle. After the 0.3 s run, for example,
  // the old request fails at 0.5 s and starts a retry on the new manager; the new request fails at
  // about 0.8 s while that retry is waiting, and must not add another.
  const double lengths[10] = {0.3, 4.1, 1.7, 0.5, 6.2, 2.9, 0.1, 3.6, 5.0, 1.1};
  std::size_t worst = 0;
  auto measure = [&] {
    const AdsManager* live = AdsManager::Live();
    // Inside the lambda this assertion ends just the current measurement, before `live` is used,
    // and the test goes on.
    ASSERT_NE(live, nullptr);
    worst = std::max({worst, scheduler().InvokeCount(*live, "LoadBanner"), scheduler().InvokeCount(*live, "LoadInterstitial")});
  };
  for (double length : lengths) {
    for (int frame = 0; frame < static_cast<int>(length * 60.0); ++frame) {
      RunFrames(1);
      // Measured after each frame and not once a run, so a second retry that existed only briefly
      // would still be caught.
      measure();
    }
    Reload();
    measure();
  }
  // Exactly 1 also proves that retries were seen at all; 0 would mean that nothing was measured.
  EXPECT_EQ(worst, 1u) << "a retry asked for while one is pending is not added";

  // Steady state, once the last run's requests are answered: one failure every 3.5 s per
  // unit (0.5 s load, 3 s wait), not a growing number.
  RunSeconds(4.0);
  // The earlier runs leave counts that depend on their lengths, so the steady state is judged by
  // differences from here on.
  const int bannerBefore = CountEvents("video_ads_available banner game not_available 1");
  const int interstitialBefore = CountEvents("video_ads_available interstitial ad_on_replay not_available 1");
  const int linesBefore = log().Count("Interstitial failed to load with error code: 204");
  // Ten cycles of 3.5 s, hence ten failures for each unit. A second retry loop would show up as
  // more.
  RunSeconds(35.0);
  EXPECT_EQ(CountEvents("video_ads_available banner game not_available 1") - bannerBefore, 10);
  EXPECT_EQ(CountEvents("video_ads_available interstitial ad_on_replay not_available 1") - interstitialBefore, 10);
  EXPECT_EQ(log().Count("Interstitial failed to load with error code: 204") - linesBefore, 10) << "each failure logged";
  EXPECT_EQ(ads_->HandlerCount(AdEventKind::InterstitialLoadFailed), 1u);
}

}  // namespace
}  // namespace game
