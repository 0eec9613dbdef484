/*
 * Measures the frame rate over windows of at least half a second and paints the latest figure.
 * Count rewrites the text when a window closes, and Paint only reads it, so the figure holds still
 * between windows.
 */
#include "platform/app/FrameRateCounter.h"

#include <algorithm>
#include <cmath>

#include "platform/app/OfflineAdsPresenter.h"
#include "platform/app/OverlayWidgets.h"
#include "platform/input/Screen.h"
#include "platform/ui/Font.h"

namespace platform {
namespace {

// Text height, pixels: 32 units of the 1080-wide portrait layout, never under 14.
float TextPixels(float width, float height) { return std::max(14.0f, 32.0f * std::min(width / 1080.0f, height / 1920.0f)); }

}  // namespace

// On 540x960 the text is 16 pixels high and the banner strip 67.2, so the area runs from (16.2,
// 76.8) to (96.2, 99.2).
LayoutRect FrameRateCounter::Area(float width, float height) {
  const float size = TextPixels(width, height);
  const float bottom = OfflineAdsPresenter::BannerRect(BannerPosition::BottomCenter, width, height).max.y + size * 0.6f;
  return {{width * 0.03f, bottom}, {width * 0.03f + size * 5.0f, bottom + size * 1.4f}};
}

void FrameRateCounter::Count(float unscaledSeconds) {
  seconds_ += unscaledSeconds;
  ++frames_;
  if (seconds_ < 0.5f) return;
  // 30 frames in 0.5 seconds give "60 fps". The early return above keeps the divisor at 0.5 or
  // more.
  text_ = std::to_string(static_cast<int>(std::lround(static_cast<float>(frames_) / seconds_))) + " fps";
  seconds_ = 0.0f;
  frames_ = 0;
}

void FrameRateCounter::Paint(DrawList2D& list) const {
  const Font& font = Font::Get(OverlayWidgets::kBoldFont);
  // Checked before the band is drawn, so no empty band appears.
  if (!font.valid() || text_.empty()) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const LayoutRect area = Area(w, h);
  TextSettings settings;
  settings.size = TextPixels(w, h);
  settings.alignment = TextAnchor::MiddleCenter;
  list.AddRect(area.min, area.max, Rgba(0.0f, 0.0f, 0.0f, 0.45f));
  const TextLayout layout = font.Layout(text_, settings, area);
  for (const TextQuad& q : layout.quads) list.AddRect(q.min, q.max, Rgba::White(), &font.atlas(), q.uvMin, q.uvMax);
}

}  // namespace platform
