/*
 * Paints the offline ads from the service's current state and turns a press and release on the
 * close button into a call that closes the interstitial. Attach hooks both into the engine: a UI
 * painter calls Paint, and a pointer interceptor calls HandlePointer. The two sides share no state
 * but the service, yet both take the button's place from CloseButtonRect, so what is drawn and
 * what can be hit stay together. Sizes come from the screen's width and height at each call, so a
 * resized window needs no extra step.
 */
#include "platform/app/OfflineAdsPresenter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/OfflineAds.h"
#include "platform/services/ServiceOwner.h"
#include "platform/ui/Font.h"

namespace platform {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8A1F becomes about (1.0, 0.54, 0.12).
Rgba Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

void AddText(DrawList2D& list, std::string_view text, float size, const LayoutRect& box, TextAnchor alignment,
             const Rgba& color) {
  const Font& font = Font::Get();
  // Without a usable font only the text is left out; the coloured shapes around it are still
  // drawn.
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
  // Two triangles that share the diagonal from the bottom left to the top right corner.
  const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  list.AddTriangles(nullptr, quad, 4, idx, 6);
}

LayoutRect Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// The three run colours of the house ads.
constexpr unsigned kLaneColours[3] = {0xFF3D6E, 0x2FA8FF, 0xFFC21A};

void PaintBanner(DrawList2D& list, BannerPosition position, const Rgba& background, float w, float h) {
  const LayoutRect r = OfflineAdsPresenter::BannerRect(position, w, h);
  const float bh = r.height();
  list.AddRect(r.min, r.max, background);
  const float edge = std::max(1.0f, bh * 0.03f);
  // The line goes on the side that faces the middle of the screen: the lower edge of a top banner,
  // the upper edge of a bottom one.
  const float edgeY = position == BannerPosition::TopCenter ? r.min.y : r.max.y - edge;
  list.AddRect({r.min.x, edgeY}, {r.max.x, edgeY + edge}, Hex(0xC9CED6));
  // Three lanes of the run colours, the name and a call to play.
  const float lane = bh * 0.16f;
  const float x0 = r.min.x + bh * 0.3f;
  for (int i = 0; i < 3; ++i) {
    // Each lane is 0.16 of the banner's height and starts 0.2 above the one before, so the three
    // fill 0.22 to 0.78 of the height and sit centred in it.
    const float y = r.min.y + bh * 0.22f + static_cast<float>(i) * lane * 1.25f;
    list.AddRect({x0, y}, {x0 + bh * 0.9f, y + lane}, Hex(kLaneColours[i]));
  }
  const LayoutRect text = Box(x0 + bh * 1.2f, r.min.y, r.max.x - bh * 0.3f, r.max.y);
  AddText(list, "Tintrail", bh * 0.42f, text, TextAnchor::MiddleLeft, Hex(0x2B2F45));
  AddText(list, "Play now", bh * 0.32f, text, TextAnchor::MiddleRight, Hex(0xFF8A1F));
  AddText(list, "Ad", bh * 0.2f, Box(r.min.x + 2, r.min.y, r.max.x, r.max.y - 2), TextAnchor::UpperLeft,
          Hex(0x8A90A0));
}

void PaintInterstitial(DrawList2D& list, float w, float h) {
  const float m = std::min(w, h);
  AddGradient(list, Box(0, 0, w, h), Hex(0x2D2A5A), Hex(0x141830));
  const float laneWidth = w * 0.16f;
  for (int i = 0; i < 3; ++i) {
    // Each lane sits in the middle of a slot 1.2 lanes wide, and the three slots are centred on
    // the screen. At a width of 1000 the lanes are 160 wide and start at 228, 420 and 612.
    const float x = w * 0.5f + (static_cast<float>(i) - 1.5f) * laneWidth * 1.2f + laneWidth * 0.1f;
    list.AddRect({x, h * 0.36f}, {x + laneWidth, h * 0.58f}, Hex(kLaneColours[i]));
  }
  AddText(list, "TINTRAIL", m * 0.15f, Box(0, h * 0.64f, w, h * 0.78f), TextAnchor::MiddleCenter, Rgba::White());
  AddText(list, "Steer through your colour", m * 0.055f, Box(0, h * 0.59f, w, h * 0.645f), TextAnchor::MiddleCenter,
          Hex(0xF2F4F7));
  const LayoutRect button = Box(w * 0.2f, h * 0.17f, w * 0.8f, h * 0.25f);
  list.AddRect(button.min, button.max, Hex(0xFF8A1F));
  AddText(list, "PLAY NOW", m * 0.07f, button, TextAnchor::MiddleCenter, Rgba::White());
  AddText(list, "Ad", m * 0.04f, Box(m * 0.04f, 0, w, h - m * 0.04f), TextAnchor::UpperLeft, Hex(0xC9CED6));
  const LayoutRect close = OfflineAdsPresenter::CloseButtonRect(w, h);
  list.AddRect(close.min, close.max, Rgba(0, 0, 0, 0.45f));
  AddText(list, "\xC3\x97", close.height() * 0.8f, close, TextAnchor::MiddleCenter, Rgba::White());
}

float ScreenWidth() { return static_cast<float>(Screen::width()); }
float ScreenHeight() { return static_cast<float>(Screen::height()); }

}  // namespace

LayoutRect OfflineAdsPresenter::BannerRect(BannerPosition position, float width, float height) {
  // A height of 960 gives 67.2 pixels; a height of 500 would give 35 and is raised to 40.
  const float h = std::clamp(height * 0.07f, 40.0f, 160.0f);
  return position == BannerPosition::TopCenter ? Box(0, height - h, width, height) : Box(0, 0, width, h);
}

LayoutRect OfflineAdsPresenter::CloseButtonRect(float width, float height) {
  // Scaled by the shorter side, so the button keeps its size when the screen turns. On 540x960 it
  // is 59.4 pixels wide with a margin of 21.6, from (459, 879) to (518.4, 938.4).
  const float side = std::max(32.0f, std::min(width, height) * 0.11f);
  const float margin = std::min(width, height) * 0.04f;
  return Box(width - margin - side, height - margin - side, width - margin, height - margin);
}

void OfflineAdsPresenter::Paint(const OfflineAdsService& ads, DrawList2D& list, float width, float height) {
  // Banners go first so that the interstitial, which fills the screen, covers them.
  ads.ForEachShownBanner([&](BannerPosition position, const Rgba& background) {
    PaintBanner(list, position, background, width, height);
  });
  if (ads.IsInterstitialShowing()) PaintInterstitial(list, width, height);
}

bool OfflineAdsPresenter::HandlePointer(OfflineAdsService& ads, const PointerEvent& event, float width, float height) {
  if (!ads.IsInterstitialShowing()) {
    // Forgets a press whose ad went away before the release, so that it cannot count for a later
    // ad.
    pressOnClose_ = false;
    return false;
  }
  const bool onClose = CloseButtonRect(width, height).Contains(event.position);
  if (event.action == PointerAction::Down) {
    pressOnClose_ = onClose;
    // The count tells one interstitial from the next. If the ad is replaced while the pointer is
    // down, the count no longer matches at the release and the new ad stays open.
    pressOnShown_ = ads.interstitialsShown();
  } else if (event.action == PointerAction::Up) {
    const bool close = pressOnClose_ && pressOnShown_ == ads.interstitialsShown() && onClose;
    pressOnClose_ = false;
    if (close) ads.CloseInterstitial();
  }
  // Moves and presses outside the button are taken too, so nothing under the ad reacts to them.
  return true;
}

void OfflineAdsPresenter::Attach(Engine& engine) {
  RenderSystem::Of(engine).AddUiPainter([](DrawList2D& list) {
    if (const OfflineAdsService* ads = ServiceOwner::Process().offlineAds())
      Paint(*ads, list, ScreenWidth(), ScreenHeight());
  });
  // The press has to be remembered from one event to the next, so the presenter is shared with the
  // interceptor, which keeps it alive after Attach returns. The painter needs none, as Paint is
  // static.
  auto presenter = std::make_shared<OfflineAdsPresenter>();
  PointerInput::Of(engine).SetInterceptor([presenter](const PointerEvent& event) {
    OfflineAdsService* ads = ServiceOwner::Process().offlineAds();
    return ads && presenter->HandlePointer(*ads, event, ScreenWidth(), ScreenHeight());
  });
}

}  // namespace platform
