#pragma once
// The ad mediation service that works with no network: house ads of the game itself.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdsService.h"

namespace platform {

/// How the offline service behaves. Valid as declared.
struct OfflineAdsOptions {
  /// Seconds of real (unscaled) time a load takes before it succeeds or fails; 0 or more.
  float loadSeconds = 0.5f;
  /// A shown interstitial closes by itself after this many seconds of real time (headless
  /// and autoplayed runs, where nobody presses its close button); 0: only the close button.
  float autoCloseSeconds = 0.0f;
  /// The next this many loads (banner or interstitial, in the order asked) fail; 0 or more.
  int failLoads = 0;
  /// False: the player asked for ads not chosen by their interests (logged at the start).
  bool personalisedAds = true;
};

/// Serves house ads of the game itself, so that every path of the game's ad code runs here.
/// Initialisation completes at the next `Advance` (the next frame); a load completes after
/// `loadSeconds` of real time, as a success unless a failure was injected (error code
/// `kNoFillError`). Every interstitial load request is answered exactly once, loaded or
/// failed, also one made while an ad is ready (it answers loaded) or while another request is
/// on its way; a banner loads when created or shown while it is neither loaded nor loading; every event is raised from `Advance`, on real time, so a shown ad still
/// closes while the game is paused. It holds what is shown (the banners shown and loaded,
/// the interstitial up) and draws nothing: `OfflineAdsPresenter` (platform/app) draws the
/// banner strip and the full-screen house ad with its close button, and closes it through
/// `CloseInterstitial`. Identifiers and the key are never logged.
class OfflineAdsService final : public AdsService {
 public:
  /// The error code of a failed load ("no fill").
  static constexpr int kNoFillError = 204;
  /// The error code of an interstitial that cannot be shown.
  static constexpr int kDisplayError = -23;

  explicit OfflineAdsService(OfflineAdsOptions options = {});

  bool IsInitialized() const override { return initialized_; }
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, const Rgba& color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override;

  /// Whether ads may be chosen by the player's interests (the player's setting). A change is
  /// logged ("Ads: personalised ads on" / "off"); house ads look the same either way.
  void SetPersonalisedAds(bool personalised);
  bool personalisedAds() const { return options_.personalisedAds; }

  /// Moves the service on by `seconds` of real time (the frame's unscaled time, 0 or more)
  /// and raises what became due: the end of initialisation, finished loads, a closed ad.
  void Advance(float seconds);

  /// Calls `visit` with the position and background colour of every banner that is shown
  /// and loaded, in the order of their unit identifiers. Changes nothing.
  void ForEachShownBanner(const std::function<void(BannerPosition position, const Rgba& background)>& visit) const;

  // ---- Test hooks and state, read by tests and the program. ----

  /// Makes the next `count` loads fail (added to those already injected).
  void FailNextLoads(int count);
  /// Loads still to fail.
  int failLoads() const { return options_.failLoads; }
  /// Makes the next interstitial shown fail to display.
  void FailNextDisplay() { failNextDisplay_ = true; }
  /// Closes the shown interstitial (its close button, or a test); its hidden event is raised
  /// at the next `Advance`. Nothing when none is shown.
  void CloseInterstitial();
  /// Loads asked for and not finished for `adUnitId`.
  int LoadsInFlight(const std::string& adUnitId) const;
  /// True when a banner of `adUnitId` is loaded and shown.
  bool IsBannerVisible(const std::string& adUnitId) const;
  /// Banners created (a banner created twice shows here).
  int bannerCount() const { return bannerCreations_; }
  /// True while an interstitial covers the screen.
  bool IsInterstitialShowing() const { return showing_.has_value(); }
  /// Interstitials shown so far.
  int interstitialsShown() const { return shownCount_; }
  /// Seconds of real time the service has been advanced by.
  double clock() const { return clock_; }

 private:
  enum class LoadKind { Banner, Interstitial };
  struct Load {
    LoadKind kind;
    std::string unit;
    double due;
    bool fails;
  };
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    Rgba background{1, 1, 1, 1};
    bool loaded = false;
    bool visible = false;
  };
  struct Interstitial {
    bool ready = false;
  };
  struct Showing {
    std::string unit;
    double since = 0.0;
  };

  void StartLoad(LoadKind kind, const std::string& unit);
  bool IsLoading(LoadKind kind, const std::string& unit) const;
  void Queue(AdEvent event) { events_.push_back(std::move(event)); }

  OfflineAdsOptions options_;
  bool keySet_ = false;
  bool initializationAsked_ = false;
  bool initialized_ = false;
  double clock_ = 0.0;
  std::map<std::string, Banner> banners_;
  std::map<std::string, Interstitial> interstitials_;
  std::vector<Load> loads_;
  std::vector<AdEvent> events_;  // raised at the next Advance
  std::optional<Showing> showing_;
  bool failNextDisplay_ = false;
  int bannerCreations_ = 0;
  int shownCount_ = 0;
};

}  // namespace platform
