/*
 * Simulates an ad service on a clock that moves only in Advance. Requests merely record work: a
 * load gets a due time and a result fixed in advance, and showing or closing an interstitial
 * changes the state at once but queues its event. Advance finishes initialisation, then the due
 * loads, then an automatic close, and raises the queued events last. Handlers therefore see the
 * state already updated and can call the service again.
 */
#include "platform/services/OfflineAds.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

OfflineAdsService::OfflineAdsService(OfflineAdsOptions options) : options_(options) {
  options_.loadSeconds = std::max(0.0f, options_.loadSeconds);
  options_.autoCloseSeconds = std::max(0.0f, options_.autoCloseSeconds);
  options_.failLoads = std::max(0, options_.failLoads);
}

void OfflineAdsService::SetSdkKey(const std::string& key) { keySet_ = !key.empty(); }

void OfflineAdsService::SetPersonalisedAds(bool personalised) {
  if (personalised == options_.personalisedAds) return;
  options_.personalisedAds = personalised;
  Log(personalised ? "Ads: personalised ads on" : "Ads: personalised ads off");
}

void OfflineAdsService::InitializeSdk() {
  // Both messages depend on the flag set below, so repeated calls log nothing. A missing key only
  // warns; initialisation still goes on.
  if (!keySet_ && !initializationAsked_) LogWarning("Ads: the mediation service starts without a service key");
  if (!initializationAsked_ && !options_.personalisedAds) Log("Ads: personalised ads off");
  initializationAsked_ = true;
}

void OfflineAdsService::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  ++bannerCreations_;
  // A second call for the same unit finds the existing entry: it moves the banner and counts
  // again, but keeps its background, visibility and loaded state.
  Banner& banner = banners_[adUnitId];
  banner.position = position;
  if (!banner.loaded && !IsLoading(LoadKind::Banner, adUnitId)) StartLoad(LoadKind::Banner, adUnitId);
}

void OfflineAdsService::SetBannerBackgroundColor(const std::string& adUnitId, const Rgba& color) {
  auto it = banners_.find(adUnitId);
  if (it != banners_.end()) it->second.background = color;
}

void OfflineAdsService::ShowBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) {
    LogWarning("Ads: a banner is shown that was never created");
    return;
  }
  // Set even before the load ends, so the banner appears as soon as it is loaded. After a failed
  // load this call asks for a new one.
  it->second.visible = true;
  if (!it->second.loaded && !IsLoading(LoadKind::Banner, adUnitId)) StartLoad(LoadKind::Banner, adUnitId);
}

void OfflineAdsService::LoadInterstitial(const std::string& adUnitId) {
  // Every request gets its one answer, also when an ad is ready or another request is on its way.
  StartLoad(LoadKind::Interstitial, adUnitId);
}

bool OfflineAdsService::IsInterstitialReady(const std::string& adUnitId) const {
  auto it = interstitials_.find(adUnitId);
  return it != interstitials_.end() && it->second.ready;
}

void OfflineAdsService::ShowInterstitial(const std::string& adUnitId) {
  auto it = interstitials_.find(adUnitId);
  // One interstitial can be up at a time. A request refused because another is showing leaves this
  // unit's ready ad usable, but any refusal clears an injected display failure.
  if (showing_ || it == interstitials_.end() || !it->second.ready || failNextDisplay_) {
    if (it != interstitials_.end() && !showing_) it->second.ready = false;  // a failed show uses the ad up
    failNextDisplay_ = false;
    Queue({AdEventKind::InterstitialFailedToDisplay, adUnitId, kDisplayError});
    return;
  }
  it->second.ready = false;
  showing_ = Showing{adUnitId, clock_};
  ++shownCount_;
}

void OfflineAdsService::CloseInterstitial() {
  if (!showing_) return;
  // Queued before the reset because the unit's name is read from showing_.
  Queue({AdEventKind::InterstitialHidden, showing_->unit, 0});
  showing_.reset();
}

void OfflineAdsService::FailNextLoads(int count) { options_.failLoads += std::max(0, count); }

void OfflineAdsService::StartLoad(LoadKind kind, const std::string& unit) {
  // The outcome is fixed when the load is asked for, not when it ends: with failLoads at 1, the
  // first of two requests fails and the second succeeds.
  const bool fails = options_.failLoads > 0;
  if (fails) --options_.failLoads;
  loads_.push_back({kind, unit, clock_ + options_.loadSeconds, fails});
}

bool OfflineAdsService::IsLoading(LoadKind kind, const std::string& unit) const {
  return std::any_of(loads_.begin(), loads_.end(), [&](const Load& l) { return l.kind == kind && l.unit == unit; });
}

int OfflineAdsService::LoadsInFlight(const std::string& adUnitId) const {
  return static_cast<int>(std::count_if(loads_.begin(), loads_.end(), [&](const Load& l) { return l.unit == adUnitId; }));
}

bool OfflineAdsService::IsBannerVisible(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it != banners_.end() && it->second.visible && it->second.loaded;
}

void OfflineAdsService::Advance(float seconds) {
  clock_ += std::max(0.0f, seconds);
  // Comes before the loads, so Initialized is queued ahead of the result of a load that ends in
  // the same call.
  if (initializationAsked_ && !initialized_) {
    initialized_ = true;
    Queue({AdEventKind::Initialized, {}, 0});
  }
  // Loads in the order they were asked (their due times keep that order).
  for (std::size_t i = 0; i < loads_.size();) {
    // The small tolerance keeps rounding in the summed frame times from delaying a load by a
    // frame. A load asked for at 2.0 with loadSeconds 0.5 is due at 2.5.
    if (loads_[i].due > clock_ + 1e-9) {
      ++i;
      continue;
    }
    // Copied because the erase destroys the entry; i then stays put, as the next load has moved
    // into its place.
    const Load load = loads_[i];
    loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
    if (load.kind == LoadKind::Banner) {
      banners_[load.unit].loaded = !load.fails;
      Queue({load.fails ? AdEventKind::BannerLoadFailed : AdEventKind::BannerLoaded, load.unit,
             load.fails ? kNoFillError : 0});
    } else {
      // A request that fails leaves an ad that was ready as it was.
      Interstitial& interstitial = interstitials_[load.unit];
      interstitial.ready = interstitial.ready || !load.fails;
      Queue({load.fails ? AdEventKind::InterstitialLoadFailed : AdEventKind::InterstitialLoaded, load.unit,
             load.fails ? kNoFillError : 0});
    }
  }
  // Runs before the events are taken, so the hidden event goes out in this same call. An ad shown
  // at 3.0 with a limit of 2 closes once the clock reaches 5.0.
  if (showing_ && options_.autoCloseSeconds > 0.0f && clock_ - showing_->since + 1e-9 >= options_.autoCloseSeconds)
    CloseInterstitial();
  // What the handlers cause now is raised at the next call.
  std::vector<AdEvent> due;
  // A handler may queue new events, and growing the vector being looped over would invalidate the
  // loop; the swap leaves events_ empty to collect them.
  due.swap(events_);
  for (const AdEvent& e : due) Raise(e);
}

void OfflineAdsService::ForEachShownBanner(
    const std::function<void(BannerPosition position, const Rgba& background)>& visit) const {
  for (const auto& [unit, banner] : banners_)
    if (banner.visible && banner.loaded) visit(banner.position, banner.background);
}

}  // namespace platform
