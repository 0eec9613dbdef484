#pragma once
// An axis-aligned rectangle of the user interface, in canvas reference units or in screen
// pixels depending on where it comes from (origin bottom-left, y up in both).

#include <algorithm>

#include "platform/math/Types.h"

namespace platform {

/// A rectangle from `min` (bottom-left corner) to `max` (top-right corner).
struct LayoutRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  /// The rectangle with corners `a` and `b` in any order.
  static LayoutRect FromCorners(const Vec2& a, const Vec2& b) {
    return {Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2(std::max(a.x, b.x), std::max(a.y, b.y))};
  }

  /// Width and height (same units as the corners; negative for an inverted rectangle).
  Vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 center() const { return (min + max) * 0.5f; }
  /// The point at `normalized` (0..1 on each axis, (0, 0) the bottom-left corner).
  Vec2 PointAt(const Vec2& normalized) const { return min + size() * normalized; }
  /// True when `point` lies inside or on the border.
  bool Contains(const Vec2& point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }

  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

}  // namespace platform
