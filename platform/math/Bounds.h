#pragma once
// An axis-aligned box: a mesh's extent in its own space, a renderer's or a collider's in the
// world.

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/math/Types.h"

namespace platform {

/// An axis-aligned bounding box: a centre and half sizes along the axes of the space it is
/// given in (a mesh's bounds are in the mesh's space; a renderer's and a collider's are in
/// world space), in that space's units. Extents are never negative when built through the
/// functions below.
struct Bounds {
  Vec3 center{0.0f};   ///< middle of the box
  Vec3 extents{0.0f};  ///< half the size along x, y and z (>= 0)

  /// The box from its centre and full size (negative sizes count as their magnitude).
  static Bounds FromCenterSize(const Vec3& center, const Vec3& size) { return {center, glm::abs(size) * 0.5f}; }
  /// The smallest box holding both corners, in either order.
  static Bounds FromMinMax(const Vec3& a, const Vec3& b) {
    const Vec3 lo = glm::min(a, b);
    const Vec3 hi = glm::max(a, b);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }

  /// Full size along x, y and z (twice the extents).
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
  /// The smallest box holding this box and `point`.
  Bounds Encapsulated(const Vec3& point) const { return FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
  /// The smallest box holding this box and `other`.
  Bounds Encapsulated(const Bounds& other) const {
    return FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
  /// The smallest box holding this box after `matrix` (an affine transform: rotation, scale,
  /// translation), in the space `matrix` maps to.
  Bounds Transformed(const glm::mat4& matrix) const {
    const Vec3 c = Vec3(matrix * glm::vec4(center, 1.0f));
    Vec3 e{0.0f};
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vec3(matrix[axis])) * extents[axis];
    return {c, e};
  }
};

}  // namespace platform
