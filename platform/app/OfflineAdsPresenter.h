#pragma once
// What the offline ad service shows, drawn over the user interface: the banner strip, the
// house interstitial and its close button, which takes the pointer while it is up.

#include "platform/input/Timeline.h"
#include "platform/render/DrawList2D.h"
#include "platform/services/AdsService.h"
#include "platform/ui/LayoutRect.h"

namespace platform {

class Engine;
class OfflineAdsService;

/// Draws the offline ad service's state and lets a player close its interstitial. The
/// service holds what is shown (`OfflineAdsService::ForEachShownBanner`,
/// `IsInterstitialShowing`); the presenter reads it at every frame and keeps only the press
/// it follows on the close button. It changes the service only through
/// `OfflineAdsService::CloseInterstitial`.
class OfflineAdsPresenter {
 public:
  /// Where a banner at `position` is on a screen of `width` x `height` pixels (origin
  /// bottom-left): a full-width strip 7% of the height tall (40 to 160 pixels).
  static LayoutRect BannerRect(BannerPosition position, float width, float height);
  /// Where the close button of a shown interstitial is on a screen of that size (pixels).
  static LayoutRect CloseButtonRect(float width, float height);

  /// Draws the banners `ads` shows and its shown interstitial over a screen of `width` x
  /// `height` pixels: each banner inside its `BannerRect`, the interstitial over the whole
  /// screen with its close button on top.
  static void Paint(const OfflineAdsService& ads, DrawList2D& list, float width, float height);

  /// Offers a pointer event (pixels, origin bottom-left) on a screen of `width` x `height`.
  /// While `ads` shows an interstitial it takes every event, and a press released on its
  /// close button closes it (a press that leaves the button, or began before the ad was
  /// shown, does not); otherwise it takes none. True when taken.
  bool HandlePointer(OfflineAdsService& ads, const PointerEvent& event, float width, float height);

  /// Lets the offline ads appear in `engine`'s frames: a UI painter (added after those
  /// already there, so the ads are drawn over them and under any added later) and the
  /// pointer's interceptor. Both ask `ServiceOwner::Process()` at every frame for the
  /// installed offline ad service, so they are safe once it is removed. The service's clock
  /// is `ServiceOwner::Attach`'s.
  static void Attach(Engine& engine);

 private:
  // The press that went down on the close button, and the interstitial it went down on
  // (counted by `OfflineAdsService::interstitialsShown`).
  bool pressOnClose_ = false;
  int pressOnShown_ = 0;
};

}  // namespace platform
