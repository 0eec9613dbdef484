/*
 * Draws a label by turning its string into textured glyph quads. Draw settles the font size, lets
 * the font lay the glyphs out inside the rect, then appends all quads to the list in one call, in
 * screen pixels. Measuring and drawing share SettingsFor, so a size that best fit accepts is drawn
 * with the wrapping and spacing it was measured with.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"

namespace platform {

TextSettings Text::SettingsFor(float size) const {
  return TextSettings{size, lineSpacing, wrap, alignment};
}

float Text::preferredWidth() const { return font().MeasureWidth(text, fontSize); }

// Works from fontSize even when bestFit is on. Off a canvas there is no rect, so the font is given
// a width of 0.
float Text::preferredHeight() const {
  const std::optional<UiSpace> space = Canvas::SpaceOf(*gameObject());
  const float width = space ? space->rect.width() : 0.0f;
  return font().Measure(text, SettingsFor(fontSize), width).y;
}

float Text::ResolvedFontSize(const Vec2& size) const {
  if (!bestFit) return fontSize;
  const Font& f = font();
  // Rounding inward keeps whole sizes inside the bounds, and min/max accept them in either order:
  // 12.7 and 10.5 give 11 to 12.
  const int lo = static_cast<int>(std::ceil(std::min(resizeTextMinSize, resizeTextMaxSize)));
  const int hi = static_cast<int>(std::floor(std::max(resizeTextMinSize, resizeTextMaxSize)));
  if (hi < 1) return 0.0f;
  const auto fits = [&](int s) {
    const Vec2 extent = f.Measure(text, SettingsFor(static_cast<float>(s)), size.x);
    return extent.x <= size.x + 1e-3f && extent.y <= size.y + 1e-3f;
  };
  // The text grows with the size, so the largest fitting size is found by halving.
  int best = std::max(lo, 1);
  // best already holds this starting size, so it is the result when nothing fits. From 10 to 40
  // with 30 the largest fit, mid goes 25, 33, 29, 31, 30.
  int a = std::max(lo, 1);
  int b = hi;
  while (a <= b) {
    const int mid = a + (b - a) / 2;
    if (fits(mid)) {
      best = mid;
      a = mid + 1;
    } else {
      b = mid - 1;
    }
  }
  return static_cast<float>(best);
}

void Text::Draw(DrawList2D& list, const UiSpace& space) const {
  const Font& f = font();
  if (!f.valid() || text.empty()) return;
  const float size = ResolvedFontSize(space.rect.size());
  const TextLayout layout = f.Layout(text, SettingsFor(size), space.rect);
  if (layout.quads.empty()) return;
  const Rgba c = drawColor();
  std::vector<Vertex2D> vertices;
  std::vector<std::uint32_t> indices;
  vertices.reserve(layout.quads.size() * 4);
  indices.reserve(layout.quads.size() * 6);
  for (const TextQuad& q : layout.quads) {
    // Indices count from this glyph's first vertex: the second quad has base 4 and gets 4, 5, 6,
    // 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The lower edge takes uvMax.y because v in the atlas runs opposite to the layout's y; pairing
    // min with uvMin would turn glyphs upside down.
    vertices.push_back({space.ToScreen(q.min), Vec2(q.uvMin.x, q.uvMax.y), c});
    vertices.push_back({space.ToScreen(Vec2(q.max.x, q.min.y)), q.uvMax, c});
    vertices.push_back({space.ToScreen(q.max), Vec2(q.uvMax.x, q.uvMin.y), c});
    vertices.push_back({space.ToScreen(Vec2(q.min.x, q.max.y)), q.uvMin, c});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  }
  list.AddTriangles(&f.atlas(), vertices.data(), static_cast<std::uint32_t>(vertices.size()), indices.data(),
                    static_cast<std::uint32_t>(indices.size()));
}

void Text::Describe(Fields<Text>& f) {
  DescribeGraphic(f);
  f.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize).Range(1, kMaxFontSize)
      .Enum("alignment", &Text::alignment,
            {{"UpperLeft", 0},
             {"UpperCenter", 1},
             {"UpperRight", 2},
             {"MiddleLeft", 3},
             {"MiddleCenter", 4},
             {"MiddleRight", 5},
             {"LowerLeft", 6},
             {"LowerCenter", 7},
             {"LowerRight", 8}})
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing).Range(0, 10)
      .Field("bestFit", &Text::bestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize).Range(1, kMaxFontSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize).Range(1, kMaxFontSize)
      .Field("fontPath", &Text::fontPath);
}

}  // namespace platform
