#pragma once
// An axis-aligned box in world space, as colliders report their extent.

#include <glm/common.hpp>

#include "platform/math/Types.h"

namespace platform {

/// An axis-aligned bounding box: a centre and half sizes along the world axes, world units.
/// Extents are never negative.
struct Bounds {
  Vec3 center{0.0f};   ///< middle of the box, world units
  Vec3 extents{0.0f};  ///< half the size along x, y and z, world units (>= 0)

  /// The box from its centre and full size (negative sizes count as their magnitude).
  static Bounds FromCenterSize(const Vec3& center, const Vec3& size) { return {center, glm::abs(size) * 0.5f}; }
  /// The smallest box holding both corners.
  static Bounds FromMinMax(const Vec3& a, const Vec3& b) {
    const Vec3 lo = glm::min(a, b);
    const Vec3 hi = glm::max(a, b);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }

  /// Full size along x, y and z (twice the extents), world units.
  Vec3 size() const { return extents * 2.0f; }
  /// The corner with the smallest coordinates.
  Vec3 min() const { return center - extents; }
  /// The corner with the largest coordinates.
  Vec3 max() const { return center + extents; }

  /// True when `point` lies inside or on the box.
  bool Contains(const Vec3& point) const {
    const Vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  /// True when the two boxes overlap or touch.
  bool Intersects(const Bounds& other) const {
    const Vec3 d = glm::abs(other.center - center);
    const Vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
  }
};

}  // namespace platform
