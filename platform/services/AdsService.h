#pragma once
// The ad mediation service: initialised once with its key, then banners and interstitials
// with their events.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Types.h"

namespace platform {

/// What the service reports to the game. Every event names the ad unit it is about;
/// failures carry the service's error code.
enum class AdEventKind {
  Initialized,                  ///< initialisation has finished (once per service)
  BannerLoaded,
  BannerLoadFailed,
  InterstitialLoaded,
  InterstitialLoadFailed,
  InterstitialFailedToDisplay,
  InterstitialHidden,           ///< the player closed a shown interstitial
};

/// One event of the service.
struct AdEvent {
  AdEventKind kind = AdEventKind::Initialized;
  std::string adUnitId;  ///< empty for Initialized
  int errorCode = 0;     ///< for the failures
};

/// Where a banner sits on the screen.
enum class BannerPosition { BottomCenter, TopCenter };

/// The mediation service of the process. It stays initialised for the whole life of the
/// process, through every scene load. Handlers are not removed by scene loads: whoever adds
/// one makes sure it never reaches a destroyed object.
///
/// A handler's contract. When: on the engine's thread, when the service moves on (the
/// offline one: at the start of a frame, `OnFrameBegin`, on unscaled time, so also while the
/// game is paused), to every handler of the event's kind in the order they were added (a
/// handler added while an event is raised hears the next one); never inside a call to the
/// service. Exists: the scene as the previous frame left it. May: change anything a
/// component may and call the service again (what that causes is raised at its next move);
/// destructions it requests happen before the frame's start pass.
class AdsService {
 public:
  using Handler = std::function<void(const AdEvent&)>;

  AdsService();
  virtual ~AdsService() = default;
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  /// True once initialisation has finished in this process.
  virtual bool IsInitialized() const = 0;
  /// Gives the service its key (a secret: never logged).
  virtual void SetSdkKey(const std::string& key) = 0;
  /// Starts initialisation; `Initialized` is raised once when it has finished. Later calls
  /// change nothing.
  virtual void InitializeSdk() = 0;
  /// Creates the banner of `adUnitId` at `position` and starts loading it (BannerLoaded or
  /// BannerLoadFailed follows). Hidden until `ShowBanner`.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  /// The colour behind the banner's content.
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Rgba& color) = 0;
  /// Makes the banner visible once it is loaded; a banner that is neither loaded nor loading
  /// starts loading again (BannerLoaded or BannerLoadFailed follows).
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  /// Loads an interstitial for `adUnitId` (InterstitialLoaded or InterstitialLoadFailed
  /// follows). While one is loading or ready for the unit the call changes nothing.
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  /// True when a loaded interstitial of `adUnitId` can be shown.
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  /// Shows the ready interstitial full screen; InterstitialHidden follows when the player
  /// closes it, InterstitialFailedToDisplay when it cannot be shown.
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  /// Adds `handler` for events of `kind`; returns a number for `RemoveHandler`.
  std::uint64_t AddHandler(AdEventKind kind, Handler handler);
  void RemoveHandler(std::uint64_t handler);
  /// Handlers of `kind` (tests: a registration done twice shows here).
  std::size_t HandlerCount(AdEventKind kind) const;
  /// A number that no other service object of this process has had, so that per-service
  /// records can tell a new service from the one they were made for.
  std::uint64_t serial() const { return serial_; }

  /// The service of the process: the installed one, else one that never initialises.
  static AdsService& Get();
  /// Installs `service` (not owned; null restores the default). The services owner does it.
  static void Set(AdsService* service);

 protected:
  /// Calls every handler of the event's kind, in the order they were added.
  void Raise(const AdEvent& event);

 private:
  struct Entry {
    std::uint64_t id;
    AdEventKind kind;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  std::uint64_t nextHandler_ = 1;
  std::uint64_t serial_;
};

/// A service with no ads at all: never initialises, never loads, never raises an event. The
/// default until a real one is installed.
class NullAdsService final : public AdsService {
 public:
  bool IsInitialized() const override { return false; }
  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {}
  void CreateBanner(const std::string&, BannerPosition) override {}
  void SetBannerBackgroundColor(const std::string&, const Rgba&) override {}
  void ShowBanner(const std::string&) override {}
  void LoadInterstitial(const std::string&) override {}
  bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&) override {}
};

}  // namespace platform
