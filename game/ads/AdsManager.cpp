/*
 * Connects an ad service that lasts for the whole process with a manager that is replaced on every
 * scene load. Awake picks the ad units, publishes the manager in `_live`, then starts the service,
 * sets up the ad formats or simply begins another run. Service events come back through handlers
 * that look up the live manager and call its event methods, which report, log and schedule retries
 * by name. The record of what is set up lives in file-level state, not in the component, so setup
 * happens once per service while banner and interstitial requests repeat with each run.
 */
#include "game/ads/AdsManager.h"

#include <cstdint>
#include <string_view>

#include "game/ads/AnalyticsEvents.h"
#include "game/ads/SessionTimer.h"
#include "platform/core/Log.h"
#include "platform/data/BuildSettings.h"
#include "platform/services/AdsService.h"
#include "platform/time/Scheduler.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace game {

using platform::AdEvent;
using platform::AdEventKind;
using platform::AdsService;
using platform::Log;
using platform::LogWarning;

// Nothing here clears it: a manager destroyed with its scene reads as empty, and the next Awake
// overwrites it.
platform::Ref<AdsManager> AdsManager::_live;

namespace {

// Everything about ads that must outlive a scene: kept for one service object, and started
// afresh when another one is installed.
struct ProcessAds {
  // Serial of the service that the three flags describe; a different serial makes them void.
  std::uint64_t service = 0;
  bool initializationStarted = false;  // the initialisation handler is added and init asked for
  bool bannerSetUp = false;            // banner handlers added, banner created
  bool interstitialSetUp = false;      // interstitial handlers added
};

// Returns the one static record by reference. Callers must keep it as a reference, since they set
// the flags through it. With serial 1 recorded and the flags true, a call for a service with
// serial 2 clears the flags and records 2, so the handlers get added to the new service as well.
ProcessAds& Process(const AdsService& service) {
  static ProcessAds state;
  if (state.service != service.serial()) {
    // Reset first, then store the serial; in the other order the reset would wipe the serial just
    // stored.
    state = ProcessAds{};
    state.service = service.serial();
  }
  return state;
}

// The handlers pass each event on to the manager of the current scene.
void AddInitializedHandler(AdsService& service) {
  // The lambda captures nothing and looks the manager up when the event arrives, so it outlasts
  // the manager that added it. With no live manager the event is dropped, and Awake makes up for
  // that by asking IsInitialized().
  service.AddHandler(AdEventKind::Initialized, [](const AdEvent&) {
    if (AdsManager* live = AdsManager::Live()) live->OnInitialized();
  });
}

// Must run once per service, as a second set of handlers would double every banner report;
// `bannerSetUp` guards it.
void AddBannerHandlers(AdsService& service) {
  service.AddHandler(AdEventKind::BannerLoaded, [](const AdEvent& e) {
    if (AdsManager* live = AdsManager::Live()) live->OnBannerAdLoadedEvent(e.adUnitId);
  });
  service.AddHandler(AdEventKind::BannerLoadFailed, [](const AdEvent& e) {
    if (AdsManager* live = AdsManager::Live()) live->OnBannerAdLoadFailedEvent(e.adUnitId, e.errorCode);
  });
}

void AddInterstitialHandlers(AdsService& service) {
  service.AddHandler(AdEventKind::InterstitialLoaded, [](const AdEvent& e) {
    if (AdsManager* live = AdsManager::Live()) live->OnInterstitialLoadedEvent(e.adUnitId);
  });
  service.AddHandler(AdEventKind::InterstitialLoadFailed, [](const AdEvent& e) {
    if (AdsManager* live = AdsManager::Live()) live->OnInterstitialFailedEvent(e.adUnitId, e.errorCode);
  });
  service.AddHandler(AdEventKind::InterstitialFailedToDisplay, [](const AdEvent& e) {
    if (AdsManager* live = AdsManager::Live()) live->InterstitialFailedToDisplayEvent(e.adUnitId, e.errorCode);
  });
  service.AddHandler(AdEventKind::InterstitialHidden, [](const AdEvent& e) {
    if (AdsManager* live = AdsManager::Live()) live->OnInterstitialDismissedEvent(e.adUnitId);
  });
}

// A retry of `name` after the retry delay, unless one is pending already: a service that
// keeps failing (with several requests on their way) gets one new attempt at a time.
void Retry(AdsManager* manager, const char* name) {
  // A second failure does not push the waiting retry back: failures at 0 s and 1 s give one retry,
  // due at 3 s.
  if (!platform::IsInvoking(manager, name)) platform::Invoke(manager, name, AdsManager::kRetrySeconds);
}

// The log takes one line a call: a text with line breaks goes in as the lines it holds.
void LogLines(std::string_view text) {
  // For "Failed load: 5\nRetrying in 3s..." the break is at index 14: the first 14 characters are
  // logged, 15 are removed to skip the break too, and the rest is logged after the loop. A text
  // without a break goes straight to that last call.
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    Log(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  Log(text);
}

// Phones pick their own platform's units; every other build (the desktop) takes Android's.
constexpr bool kIos =
#if defined(__APPLE__) && TARGET_OS_IOS
    true;
#else
    false;
#endif

}  // namespace

void AdsManager::Describe(platform::Fields<AdsManager>& f) {
  using platform::FieldUse;
  // The action names "LoadBanner" and "LoadInterstitial" are also the strings given to Retry and
  // CancelInvoke, so a rename has to change them together.
  f.Field("iosRewardedAdUnitID", &AdsManager::iosRewardedAdUnitID, FieldUse::Runtime)
      .Field("iosInterstitialAdUnitID", &AdsManager::iosInterstitialAdUnitID, FieldUse::Runtime)
      .Field("iosBannerAdUnitID", &AdsManager::iosBannerAdUnitID, FieldUse::Runtime)
      .Field("androidRewardedAdUnitID", &AdsManager::androidRewardedAdUnitID, FieldUse::Runtime)
      .Field("androidInterstitialAdUnitID", &AdsManager::androidInterstitialAdUnitID, FieldUse::Runtime)
      .Field("androidBannerAdUnitID", &AdsManager::androidBannerAdUnitID, FieldUse::Runtime)
      .Field("RewardedAdUnitId", &AdsManager::RewardedAdUnitId, FieldUse::Runtime)
      .Field("InterstitialAdUnitId", &AdsManager::InterstitialAdUnitId, FieldUse::Runtime)
      .Field("BannerAdUnitId", &AdsManager::BannerAdUnitId, FieldUse::Runtime)
      .Action("LoadBanner", &AdsManager::LoadBanner)
      .Action("LoadInterstitial", &AdsManager::LoadInterstitial)
      .Action("ShowInterstitial", &AdsManager::ShowInterstitial);
}

void AdsManager::Awake() {
  const platform::BuildSettings& settings = platform::BuildSettings::Current();
  iosRewardedAdUnitID = settings.rewardedIos;
  iosInterstitialAdUnitID = settings.interstitialIos;
  iosBannerAdUnitID = settings.bannerIos;
  androidRewardedAdUnitID = settings.rewardedAndroid;
  androidInterstitialAdUnitID = settings.interstitialAndroid;
  androidBannerAdUnitID = settings.bannerAndroid;
  RewardedAdUnitId = kIos ? iosRewardedAdUnitID : androidRewardedAdUnitID;
  InterstitialAdUnitId = kIos ? iosInterstitialAdUnitID : androidInterstitialAdUnitID;
  BannerAdUnitId = kIos ? iosBannerAdUnitID : androidBannerAdUnitID;
  // Set before the service is touched, because handlers find a manager only through this
  // reference; an event raised during the calls below would otherwise be dropped.
  _live = this;

  // Only the units in use for the banner and the interstitial are required. An empty rewarded unit
  // does not stop ads, as nothing here requests one.
  if (settings.adServiceKey.empty() || BannerAdUnitId.empty() || InterstitialAdUnitId.empty()) {
    LogWarning("Ads: the build settings hold no service key or ad units; no ads are shown");
    return;
  }
  AdsService& service = AdsService::Get();
  ProcessAds& state = Process(service);
  if (service.IsInitialized()) {
    // Initialisation may have ended while no scene had a manager: set up now.
    if (!state.bannerSetUp || !state.interstitialSetUp) {
      InitializeBannerAds();
      InitializeInterstitialAds();
      // The first setup already requests both formats, so going on to StartRun would report and
      // request them twice.
      return;
    }
    StartRun();
    return;
  }
  // Once per service: a reload while the initialisation is pending must not add the
  // handler again, or everything after it would happen twice.
  if (state.initializationStarted) return;
  state.initializationStarted = true;
  // The handler goes in before InitializeSdk, so a completion reported from inside that call is
  // still heard.
  AddInitializedHandler(service);
  service.SetSdkKey(settings.adServiceKey);
  service.InitializeSdk();
}

void AdsManager::StartRun() {
  LoadBanner();
  LoadInterstitial();
}

// May run on a later manager than the one that started the service, if the scene was reloaded
// while initialisation was pending.
void AdsManager::OnInitialized() {
  Log("Mediation service initialized");
  InitializeBannerAds();
  InitializeInterstitialAds();
}

void AdsManager::InitializeBannerAds() {
  AdsService& service = AdsService::Get();
  ProcessAds& state = Process(service);
  if (state.bannerSetUp) return;
  // Marked before the service calls, so a nested or later call returns above and cannot create a
  // second banner.
  state.bannerSetUp = true;
  AddBannerHandlers(service);
  // Created after its handlers are in place, so the result of the first load is not missed. Later
  // runs and retries only call ShowBanner on this same banner.
  service.CreateBanner(BannerAdUnitId, platform::BannerPosition::BottomCenter);
  service.SetBannerBackgroundColor(BannerAdUnitId, platform::Rgba(1, 1, 1, 1));
  Log("Loading banner...");
  LoadBanner();
}

void AdsManager::LoadBanner() {
  // A retry still waiting has nothing left to do once the banner is asked for.
  platform::CancelInvoke(this, "LoadBanner");
  // Reported for each attempt, retries included, so this event counts requests and not banners
  // that appeared.
  AnalyticsEvents::AdEvent("video_ads_started", "banner", "game", "start");
  Log("Showing banner...");
  AdsService::Get().ShowBanner(BannerAdUnitId);
}

// The banner has already been asked to show by the time it loads, so one load reports both
// "available" and "watched".
void AdsManager::OnBannerAdLoadedEvent(const std::string&) {
  AnalyticsEvents::AdEvent("video_ads_available", "banner", "game", "available");
  Log("Banner ad loaded");
  AnalyticsEvents::AdEvent("video_ads_watch", "banner", "game", "watched");
  Log("Banner ad watched");
}

// There is no limit on attempts: while loading keeps failing, each retry reports a new start and
// each failure schedules the next.
void AdsManager::OnBannerAdLoadFailedEvent(const std::string&, int) {
  AnalyticsEvents::AdEvent("video_ads_available", "banner", "game", "not_available");
  Retry(this, "LoadBanner");
}

// Same once-per-service pattern as the banner, but without a create step; the first load is
// requested right after the handlers are added.
void AdsManager::InitializeInterstitialAds() {
  AdsService& service = AdsService::Get();
  ProcessAds& state = Process(service);
  if (state.interstitialSetUp) return;
  state.interstitialSetUp = true;
  AddInterstitialHandlers(service);
  LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
  // Drops a waiting retry, so a load requested by another route, such as a display failure, is not
  // followed by a second request when the delay ends.
  platform::CancelInvoke(this, "LoadInterstitial");
  Log("Loading intertitial...");
  AdsService::Get().LoadInterstitial(InterstitialAdUnitId);
}

void AdsManager::ShowInterstitial() {
  AdsService& service = AdsService::Get();
  if (!service.IsInterstitialReady(InterstitialAdUnitId)) {
    Log("Ad not ready");
    return;
  }
  // Reported after the readiness check and before the show, so it comes ahead of anything the show
  // itself raises. The pacing timer is left alone until the ad is closed.
  AnalyticsEvents::AdEvent("video_ads_started", "interstitial", "ad_on_replay", "start");
  Log("Showing interstitail...");
  service.ShowInterstitial(InterstitialAdUnitId);
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&) {
  AnalyticsEvents::AdEvent("video_ads_available", "interstitial", "ad_on_replay", "success");
  Log("Interstitial loaded");
}

void AdsManager::OnInterstitialFailedEvent(const std::string&, int errorCode) {
  AnalyticsEvents::AdEvent("video_ads_available", "interstitial", "ad_on_replay", "not_available");
  const std::string code = std::to_string(errorCode);
  // The joined string is a temporary that lives until this call ends, which covers the view
  // LogLines reads from it.
  LogLines("Failed load: " + code + "\nRetrying in 3s...");
  Log("Interstitial failed to load with error code: " + code);
  Retry(this, "LoadInterstitial");
}

// Unlike a failed load, this requests a replacement at once. If that load fails too,
// OnInterstitialFailedEvent brings back the 3-second delay. The pacing timer is not reset, so it
// stays ready.
void AdsManager::InterstitialFailedToDisplayEvent(const std::string&, int errorCode) {
  AnalyticsEvents::AdEvent("video_ads_available", "interstitial", "ad_on_replay", "not_available");
  Log("Interstitial failed to display with error code: " + std::to_string(errorCode));
  LoadInterstitial();
}

void AdsManager::OnInterstitialDismissedEvent(const std::string&) {
  AnalyticsEvents::AdEvent("video_ads_watch", "interstitial", "continue_play", "watched");
  Log("Interstitial dismissed");
  // Resetting here makes the interval run from the closing of the ad, not from its opening. The
  // next interstitial is requested by the next run's Awake.
  if (SessionTimer* timer = SessionTimer::Instance()) timer->ResetTimer();
}

bool AdsManager::CheckInternetConnection() const { return AnalyticsEvents::ConnectionFlag() == 1; }

}  // namespace game
