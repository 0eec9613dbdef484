#include "platform/services/OfflineAds.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"

namespace platform {
namespace {

Rgba Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

void AddText(DrawList2D& list, std::string_view text, float size, const LayoutRect& box, TextAnchor alignment,
             const Rgba& color) {
  const Font& font = Font::Get();
  if (!font.valid()) return;
  TextSettings settings;
  settings.size = size;
  settings.alignment = alignment;
  const TextLayout layout = font.Layout(text, settings, box);
  for (const TextQuad& q : layout.quads) list.AddRect(q.min, q.max, color, &font.atlas(), q.uvMin, q.uvMax);
}

// A rectangle whose top and bottom edges have their own colours.
void AddGradient(DrawList2D& list, const LayoutRect& r, const Rgba& bottom, const Rgba& top) {
  const Vertex2D quad[4] = {{{r.min.x, r.min.y}, {0, 0}, bottom},
                            {{r.max.x, r.min.y}, {0, 0}, bottom},
                            {{r.max.x, r.max.y}, {0, 0}, top},
                            {{r.min.x, r.max.y}, {0, 0}, top}};
  const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  list.AddTriangles(nullptr, quad, 4, idx, 6);
}

LayoutRect Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

}  // namespace

OfflineAdsService::OfflineAdsService(OfflineAdsOptions options) : options_(options) {
  options_.loadSeconds = std::max(0.0f, options_.loadSeconds);
  options_.autoCloseSeconds = std::max(0.0f, options_.autoCloseSeconds);
  options_.failLoads = std::max(0, options_.failLoads);
}

void OfflineAdsService::SetSdkKey(const std::string& key) { keySet_ = !key.empty(); }

void OfflineAdsService::InitializeSdk() {
  if (!keySet_ && !initializationAsked_) Log("Ads: the mediation service starts without a service key");
  initializationAsked_ = true;
}

void OfflineAdsService::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  ++bannerCreations_;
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
    Log("Ads: a banner is shown that was never created");
    return;
  }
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
  if (showing_ || it == interstitials_.end() || !it->second.ready || failNextDisplay_) {
    if (it != interstitials_.end() && !showing_) it->second.ready = false;  // a failed show uses the ad up
    failNextDisplay_ = false;
    Queue({AdEventKind::InterstitialFailedToDisplay, adUnitId, kDisplayError});
    return;
  }
  it->second.ready = false;
  showing_ = Showing{adUnitId, clock_, false};
  ++shownCount_;
}

void OfflineAdsService::CloseInterstitial() {
  if (!showing_) return;
  Queue({AdEventKind::InterstitialHidden, showing_->unit, 0});
  showing_.reset();
}

void OfflineAdsService::FailNextLoads(int count) { options_.failLoads += std::max(0, count); }

void OfflineAdsService::StartLoad(LoadKind kind, const std::string& unit) {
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
  if (initializationAsked_ && !initialized_) {
    initialized_ = true;
    Queue({AdEventKind::Initialized, {}, 0});
  }
  // Loads in the order they were asked (their due times keep that order).
  for (std::size_t i = 0; i < loads_.size();) {
    if (loads_[i].due > clock_ + 1e-9) {
      ++i;
      continue;
    }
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
  if (showing_ && options_.autoCloseSeconds > 0.0f && clock_ - showing_->since + 1e-9 >= options_.autoCloseSeconds)
    CloseInterstitial();
  // What the handlers cause now is raised at the next call.
  std::vector<AdEvent> due;
  due.swap(events_);
  for (const AdEvent& e : due) Raise(e);
}

LayoutRect OfflineAdsService::BannerRect(BannerPosition position, float width, float height) {
  const float h = std::clamp(height * 0.07f, 40.0f, 160.0f);
  return position == BannerPosition::TopCenter ? Box(0, height - h, width, height) : Box(0, 0, width, h);
}

LayoutRect OfflineAdsService::CloseButtonRect(float width, float height) {
  const float side = std::max(32.0f, std::min(width, height) * 0.11f);
  const float margin = std::min(width, height) * 0.04f;
  return Box(width - margin - side, height - margin - side, width - margin, height - margin);
}

bool OfflineAdsService::HandlePointer(const PointerEvent& event, float width, float height) {
  if (!showing_) return false;
  const bool onClose = CloseButtonRect(width, height).Contains(event.position);
  if (event.action == PointerAction::Down) {
    showing_->pressOnClose = onClose;
  } else if (event.action == PointerAction::Up) {
    const bool close = showing_->pressOnClose && onClose;
    showing_->pressOnClose = false;
    if (close) CloseInterstitial();
  }
  return true;
}

void OfflineAdsService::Paint(DrawList2D& list, float w, float h) const {
  for (const auto& [unit, banner] : banners_) {
    if (!banner.visible || !banner.loaded) continue;
    const LayoutRect r = BannerRect(banner.position, w, h);
    const float bh = r.height();
    list.AddRect(r.min, r.max, banner.background);
    const float edge = std::max(1.0f, bh * 0.03f);
    const float edgeY = banner.position == BannerPosition::TopCenter ? r.min.y : r.max.y - edge;
    list.AddRect({r.min.x, edgeY}, {r.max.x, edgeY + edge}, Hex(0xC9CED6));
    // Three lanes of the run colours, the name and a call to play.
    const float lane = bh * 0.16f;
    const float x0 = r.min.x + bh * 0.3f;
    const unsigned colours[3] = {0xFF3D6E, 0x2FA8FF, 0xFFC21A};
    for (int i = 0; i < 3; ++i) {
      const float y = r.min.y + bh * 0.22f + static_cast<float>(i) * lane * 1.25f;
      list.AddRect({x0, y}, {x0 + bh * 0.9f, y + lane}, Hex(colours[i]));
    }
    const LayoutRect text = Box(x0 + bh * 1.2f, r.min.y, r.max.x - bh * 0.3f, r.max.y);
    AddText(list, "Tintrail", bh * 0.42f, text, TextAnchor::MiddleLeft, Hex(0x2B2F45));
    AddText(list, "Play now", bh * 0.32f, text, TextAnchor::MiddleRight, Hex(0xFF8A1F));
    AddText(list, "Ad", bh * 0.2f, Box(r.min.x + 2, r.min.y, r.max.x, r.max.y - 2), TextAnchor::UpperLeft,
            Hex(0x8A90A0));
  }
  if (!showing_) return;
  const float m = std::min(w, h);
  AddGradient(list, Box(0, 0, w, h), Hex(0x2D2A5A), Hex(0x141830));
  const unsigned colours[3] = {0xFF3D6E, 0x2FA8FF, 0xFFC21A};
  const float laneWidth = w * 0.16f;
  for (int i = 0; i < 3; ++i) {
    const float x = w * 0.5f + (static_cast<float>(i) - 1.5f) * laneWidth * 1.2f + laneWidth * 0.1f;
    list.AddRect({x, h * 0.36f}, {x + laneWidth, h * 0.58f}, Hex(colours[i]));
  }
  AddText(list, "TINTRAIL", m * 0.15f, Box(0, h * 0.64f, w, h * 0.78f), TextAnchor::MiddleCenter, Rgba::White());
  AddText(list, "Steer through your colour", m * 0.055f, Box(0, h * 0.59f, w, h * 0.645f), TextAnchor::MiddleCenter,
          Hex(0xF2F4F7));
  const LayoutRect button = Box(w * 0.2f, h * 0.17f, w * 0.8f, h * 0.25f);
  list.AddRect(button.min, button.max, Hex(0xFF8A1F));
  AddText(list, "PLAY NOW", m * 0.07f, button, TextAnchor::MiddleCenter, Rgba::White());
  AddText(list, "Ad", m * 0.04f, Box(m * 0.04f, 0, w, h - m * 0.04f), TextAnchor::UpperLeft, Hex(0xC9CED6));
  const LayoutRect close = CloseButtonRect(w, h);
  list.AddRect(close.min, close.max, Rgba(0, 0, 0, 0.45f));
  AddText(list, "\xC3\x97", close.height() * 0.8f, close, TextAnchor::MiddleCenter, Rgba::White());
}

}  // namespace platform
