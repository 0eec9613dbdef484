#pragma once
// Banner and interstitial advertising through the mediation service.

#include <string>

#include "platform/core/Component.h"

namespace game {

/// Sits on the "Canvas" object beside the game manager; every scene load makes a new one,
/// while the mediation service stays initialised for the whole process. Shows the banner
/// from the start, loads interstitials and shows one when a result screen asks, retries a
/// failed load after 3 seconds ("LoadBanner", "LoadInterstitial"), and reports every step
/// to analytics and the log.
///
/// The service's handlers are added once per service (the first manager does it) and always
/// reach the live manager of the current scene, never one destroyed by a reload. Every run
/// reports and shows the banner and asks for an interstitial, whatever earlier runs left
/// loading or ready. Every failure is reported and logged; the live manager keeps at most one
/// pending retry of each name (a retry asked for while one is pending is not added again),
/// so a service that keeps failing gets one new attempt every 3 seconds.
class AdsManager : public platform::Component {
 public:
  /// The ad-unit identifiers of both platforms, from the build settings at creation (16
  /// lowercase hexadecimal characters each).
  std::string iosRewardedAdUnitID, iosInterstitialAdUnitID, iosBannerAdUnitID;
  std::string androidRewardedAdUnitID, androidInterstitialAdUnitID, androidBannerAdUnitID;
  /// The units in use, those of the running platform (the desktop takes Android's).
  std::string RewardedAdUnitId, InterstitialAdUnitId, BannerAdUnitId;

  /// The manager that service events reach: the one of the current scene, or null.
  static AdsManager* Live() { return _live.Get(); }
  static platform::Ref<AdsManager> _live;

  /// Takes the units, becomes the live manager, then starts the service or, when it is
  /// already initialised, shows the banner and requests an interstitial.
  void Awake() override;

  /// The one way to show an ad: the result screens call it when they open and the pacing
  /// timer is ready. Without a ready interstitial it logs "Ad not ready" and does nothing
  /// else (nothing reported, nothing loaded, the timer stays ready).
  void ShowInterstitial();
  /// True when the device reports any kind of internet reachability.
  bool CheckInternetConnection() const;

  /// Reports and shows the banner (despite its name; the service loads it when needed).
  void LoadBanner();
  /// Requests an interstitial.
  void LoadInterstitial();

  // ---- The service's events, as the handlers pass them on. ----
  void OnInitialized();
  void OnBannerAdLoadedEvent(const std::string& adUnitId);
  void OnBannerAdLoadFailedEvent(const std::string& adUnitId, int errorCode);
  void OnInterstitialLoadedEvent(const std::string& adUnitId);
  void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnInterstitialDismissedEvent(const std::string& adUnitId);

  /// Seconds between a failed load and its retry.
  static constexpr float kRetrySeconds = 3.0f;

  static void Describe(platform::Fields<AdsManager>& f);

 private:
  void InitializeBannerAds();
  void InitializeInterstitialAds();
  /// What a run start does once the service is initialised.
  void StartRun();
};

}  // namespace game
