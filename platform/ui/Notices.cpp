/*
 * Keeps one list of keyed notices and draws them as stacked bands. `Show` and `ShowFor` look for
 * the key before they add, so a key has one entry and keeps its place in the order. Painting goes
 * through `Shown` to pick the notices, then `PaintLine` for each one. A timed entry carries its
 * end on the unscaled clock, and `Find` and `Shown` test it themselves, so an entry that has run
 * out is hidden even before `OnFrameBegin` erases it.
 */
#include "platform/ui/Notices.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kCornerSegments = 6;
// The band around a line of text, in text heights: the space at each end and above/below.
constexpr float kPadX = 0.8f;
constexpr float kPadY = 0.35f;
// Between two bands, in text heights.
constexpr float kGap = 0.3f;
// A line too wide for its area is shrunk at most to this fraction of its size.
constexpr float kSmallestShrink = 0.4f;
constexpr double kShortestSeconds = 0.1;
constexpr double kLongestSeconds = 60.0;

// A rounded rectangle as a triangle fan about its centre (convex, counter-clockwise).
void AddRoundedRect(DrawList2D& list, const LayoutRect& r, float radius, const Rgba& color) {
  // Beyond half the shorter side the corner arcs would cross; at that limit the short ends become
  // half circles.
  radius = std::clamp(radius, 0.0f, std::min(r.width(), r.height()) * 0.5f);
  const Vec2 centers[4] = {Vec2(r.max.x - radius, r.min.y + radius), Vec2(r.max.x - radius, r.max.y - radius),
                           Vec2(r.min.x + radius, r.max.y - radius), Vec2(r.min.x + radius, r.min.y + radius)};
  std::vector<Vertex2D> vertices;
  vertices.reserve(1 + 4 * (kCornerSegments + 1));
  vertices.push_back({r.center(), Vec2(0.0f), color});
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
    for (int i = 0; i <= kCornerSegments; ++i) {
      const float a = start + 0.5f * kPi * static_cast<float>(i) / kCornerSegments;
      vertices.push_back({centers[corner] + radius * Vec2(std::cos(a), std::sin(a)), Vec2(0.0f), color});
    }
  }
  std::vector<std::uint32_t> indices;
  // Vertex 0 is the centre and the rim has 4 * 7 = 28 points. The modulo joins point 28 back to
  // point 1, which closes the outline.
  const auto rim = static_cast<std::uint32_t>(vertices.size() - 1);
  for (std::uint32_t i = 0; i < rim; ++i) {
    indices.push_back(0);
    indices.push_back(1 + i);
    indices.push_back(1 + (i + 1) % rim);
  }
  list.AddTriangles(nullptr, vertices.data(), static_cast<std::uint32_t>(vertices.size()), indices.data(),
                    static_cast<std::uint32_t>(indices.size()));
}

}  // namespace

Notices& Notices::Of(Engine& engine) {
  if (Notices* existing = engine.GetSystem<Notices>()) return *existing;
  return engine.AddSystem<Notices>(engine);
}

const Notices* Notices::FindIn(const Engine& engine) { return engine.GetSystem<Notices>(); }

double Notices::Now() const { return engine_.clock().unscaledTime; }

void Notices::Show(std::string_view key, std::string text) {
  for (Notice& notice : notices_) {
    if (notice.key != key) continue;
    notice.text = std::move(text);
    // The key may have held a timed notice. Changing the kind is enough, since `until` is read
    // only for timed ones.
    notice.kind = NoticeKind::Standing;
    return;
  }
  notices_.push_back({std::string(key), std::move(text), NoticeKind::Standing, 0.0});
}

void Notices::ShowFor(std::string_view key, std::string text, double seconds) {
  // NaN would pass through the clamp below and make each `until <= now` test false, so the notice
  // would never go. Infinity also gets the default time, not the longest one.
  if (!std::isfinite(seconds)) {
    LogWarning("Notices: the time given for \"" + std::string(key) + "\" is not a number; shown for the usual time");
    seconds = kDefaultSeconds;
  }
  const double until = Now() + std::clamp(seconds, kShortestSeconds, kLongestSeconds);
  for (Notice& notice : notices_) {
    if (notice.key != key) continue;
    notice.text = std::move(text);
    notice.kind = NoticeKind::Timed;
    notice.until = until;
    return;
  }
  notices_.push_back({std::string(key), std::move(text), NoticeKind::Timed, until});
}

void Notices::Hide(std::string_view key) {
  std::erase_if(notices_, [&](const Notice& notice) { return notice.key == key; });
}

const std::string* Notices::Find(std::string_view key) const {
  const double now = Now();
  for (const Notice& notice : notices_) {
    if (notice.key != key) continue;
    if (notice.kind == NoticeKind::Timed && notice.until <= now) return nullptr;
    return &notice.text;
  }
  return nullptr;
}

// The pointers lead into `notices_`, as does the one from `Find`; use them before a notice is
// added or erased, which can leave them dangling.
std::vector<const Notice*> Notices::Shown(NoticeKind kind) const {
  const double now = Now();
  std::vector<const Notice*> shown;
  for (const Notice& notice : notices_) {
    if (notice.kind != kind) continue;
    if (kind == NoticeKind::Timed && notice.until <= now) continue;
    shown.push_back(&notice);
  }
  return shown;
}

void Notices::OnFrameBegin() {
  const double now = Now();
  // The same `<=` test as in `Find` and `Shown`, so erasing here changes nothing that they report.
  std::erase_if(notices_, [&](const Notice& n) { return n.kind == NoticeKind::Timed && n.until <= now; });
}

float Notices::PaintLine(DrawList2D& list, std::string_view text, const LayoutRect& area, float textPixels,
                         const Rgba& textColor, const Rgba& backColor) {
  const Font& font = Font::Get();
  if (!font.valid() || text.empty() || !(textPixels > 0.0f) || !(area.width() > 0.0f)) return 0.0f;
  // One line always: a text wider than the area (less the band's ends) is drawn smaller.
  float size = textPixels;
  // For 20 px text in an area 400 px wide the two ends take 16 px each and leave 368. In a narrow
  // area half the width is kept as room, so the result stays above zero.
  const float room = std::max(area.width() - 2.0f * kPadX * textPixels, area.width() * 0.5f);
  const float width = font.MeasureWidth(text, size);
  // Text 460 px wide at 20 px is drawn at 20 * 368 / 460 = 16 px; the lower limit would be 20 *
  // 0.4 = 8 px.
  if (width > room && width > 0.0f) size = std::max(size * room / width, textPixels * kSmallestShrink);
  const float textWidth = font.MeasureWidth(text, size);
  // The band and its padding follow the requested size, not the shrunk one, so all lines of one
  // `Paint` get equally tall bands: 34 px for 20 px text.
  const float bandHeight = textPixels * (1.0f + 2.0f * kPadY);
  const float bandWidth = std::min(textWidth + 2.0f * kPadX * textPixels, area.width());
  const float cx = area.center().x;
  const LayoutRect band{Vec2(cx - bandWidth * 0.5f, area.max.y - bandHeight), Vec2(cx + bandWidth * 0.5f, area.max.y)};
  // Added before the glyphs, so that the text lies on top of the band.
  AddRoundedRect(list, band, bandHeight * 0.5f, backColor);
  TextSettings settings;
  settings.size = size;
  settings.alignment = TextAnchor::MiddleCenter;
  const TextLayout layout = font.Layout(text, settings, band);
  for (const TextQuad& q : layout.quads) list.AddRect(q.min, q.max, textColor, &font.atlas(), q.uvMin, q.uvMax);
  return bandHeight;
}

void Notices::Paint(DrawList2D& list, NoticeKind kind, const LayoutRect& area, float textPixels,
                    const Rgba& textColor, const Rgba& backColor) const {
  LayoutRect rest = area;
  for (const Notice* notice : Shown(kind)) {
    if (rest.height() < textPixels) return;  // no room for another line
    const float height = PaintLine(list, notice->text, rest, textPixels, textColor, backColor);
    // The next line starts below this band and a gap: at 20 px, 34 + 6 = 40 px further down.
    rest.max.y -= height + kGap * textPixels;
  }
}

}  // namespace platform
