#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"

namespace platform {
namespace {

using Polygon = std::vector<Vec2>;

constexpr float kPi = 3.14159265358979f;
constexpr int kCircleSegments = 64;
constexpr int kCornerSegments = 8;

// The outline of the shape, counter-clockwise; every shape is convex.
Polygon Outline(Image::Shape shape, const LayoutRect& r, float cornerRadius) {
  Polygon p;
  if (shape == Image::Shape::Circle) {
    const Vec2 c = r.center();
    const Vec2 half = r.size() * 0.5f;
    p.reserve(kCircleSegments);
    for (int i = 0; i < kCircleSegments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / kCircleSegments;
      p.push_back(c + half * Vec2(std::cos(a), std::sin(a)));
    }
    return p;
  }
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.width(), r.height()) * 0.5f);
  if (shape == Image::Shape::Rect || !(radius > 0.0f)) {
    return {r.min, Vec2(r.max.x, r.min.y), r.max, Vec2(r.min.x, r.max.y)};
  }
  const Vec2 centers[4] = {Vec2(r.max.x - radius, r.min.y + radius), Vec2(r.max.x - radius, r.max.y - radius),
                           Vec2(r.min.x + radius, r.max.y - radius), Vec2(r.min.x + radius, r.min.y + radius)};
  p.reserve(4 * (kCornerSegments + 1));
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
    for (int i = 0; i <= kCornerSegments; ++i) {
      const float a = start + 0.5f * kPi * static_cast<float>(i) / kCornerSegments;
      p.push_back(centers[corner] + radius * Vec2(std::cos(a), std::sin(a)));
    }
  }
  return p;
}

// Keeps the part of a convex polygon where dot(p - point, normal) >= 0.
Polygon Clip(const Polygon& in, const Vec2& point, const Vec2& normal) {
  Polygon out;
  if (in.empty()) return out;
  out.reserve(in.size() + 2);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Vec2& a = in[i];
    const Vec2& b = in[(i + 1) % in.size()];
    const float da = glm::dot(a - point, normal);
    const float db = glm::dot(b - point, normal);
    if (da >= 0.0f) out.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// Appends a convex polygon as a triangle fan; texture coordinates follow the position in the
// rect (v down).
void Emit(DrawList2D& list, const Polygon& polygon, const UiSpace& space, const Rgba& color, const Bitmap* texture) {
  if (polygon.size() < 3) return;
  const LayoutRect& r = space.rect;
  std::vector<Vertex2D> vertices;
  vertices.reserve(polygon.size());
  for (const Vec2& p : polygon) {
    const Vec2 uv((p.x - r.min.x) / r.width(), 1.0f - (p.y - r.min.y) / r.height());
    vertices.push_back({space.ToScreen(p), uv, color});
  }
  std::vector<std::uint32_t> indices;
  indices.reserve((polygon.size() - 2) * 3);
  for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
    indices.push_back(0);
    indices.push_back(i);
    indices.push_back(i + 1);
  }
  list.AddTriangles(texture, vertices.data(), static_cast<std::uint32_t>(vertices.size()), indices.data(),
                    static_cast<std::uint32_t>(indices.size()));
}

}  // namespace

void Image::SetFillAmount(float value) {
  // A gauge's arithmetic overshoots by design (a full bar at 1.02): clamp it quietly, as the
  // field's range says; only a value that is not a number is worth a line.
  SetClamped(*this, "fillAmount", fillAmount_, value, ClampLog::Quiet);
}

void Image::Draw(DrawList2D& list, const UiSpace& space) const {
  const LayoutRect& r = space.rect;
  if (!(r.width() > 0.0f) || !(r.height() > 0.0f)) return;
  const Rgba c = drawColor();
  const Bitmap* texture = sprite.get();
  const Polygon outline = Outline(shape, r, cornerRadius);
  const float fill = fillAmount_;
  if (type == Type::Simple || fill >= 1.0f) {
    Emit(list, outline, space, c, texture);
    return;
  }
  if (!(fill > 0.0f)) return;

  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const bool fromRight = fillOrigin == 1;
      const Vec2 edge(fromRight ? r.max.x - fill * r.width() : r.min.x + fill * r.width(), r.min.y);
      Emit(list, Clip(outline, edge, Vec2(fromRight ? 1.0f : -1.0f, 0.0f)), space, c, texture);
      return;
    }
    case FillMethod::Vertical: {
      const bool fromTop = fillOrigin == 1;
      const Vec2 edge(r.min.x, fromTop ? r.max.y - fill * r.height() : r.min.y + fill * r.height());
      Emit(list, Clip(outline, edge, Vec2(0.0f, fromTop ? 1.0f : -1.0f)), space, c, texture);
      return;
    }
    case FillMethod::Radial360: {
      // Angles are measured in the rect's normalised frame, so a quarter fill of a wide rect
      // reaches exactly from the centre of one side to the centre of the next.
      static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      const float start = kStart[(fillOrigin >= 0 && fillOrigin < 4) ? fillOrigin : 0];
      const float sweep = 360.0f * fill;
      const float lo = fillClockwise ? start - sweep : start;
      const float hi = fillClockwise ? start : start + sweep;
      const Vec2 centre = r.center();
      const Vec2 half = r.size() * 0.5f;
      // The pie is cut into wedges of at most 90 degrees; each is the intersection of two
      // half-planes, so each piece of the convex shape stays convex.
      for (float a = lo; a < hi - 1e-4f; a += 90.0f) {
        const float b = std::min(a + 90.0f, hi);
        const float ra = a * kPi / 180.0f;
        const float rb = b * kPi / 180.0f;
        Polygon piece = Clip(outline, centre, Vec2(-std::sin(ra), std::cos(ra)) / half);
        piece = Clip(piece, centre, Vec2(std::sin(rb), -std::cos(rb)) / half);
        Emit(list, piece, space, c, texture);
      }
      return;
    }
  }
}

void Image::Describe(Fields<Image>& f) {
  DescribeGraphic(f);
  // Named "imageType" in data: a component's "type" key names the component type itself.
  f.Enum("imageType", &Image::type, {{"Simple", 0}, {"Filled", 1}})
      .Enum("fillMethod", &Image::fillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}})
      .Field("fillOrigin", &Image::fillOrigin).Range(0, 3)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount_).Range(0, 1)
      .Enum("shape", &Image::shape, {{"Rect", 0}, {"Circle", 1}, {"RoundedRect", 2}})
      .Field("cornerRadius", &Image::cornerRadius).Range(0, 10000)
      .Apply(&Image::AfterFieldsSet);
}

}  // namespace platform
