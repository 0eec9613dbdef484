#pragma once
// An axis-aligned box: mesh extents in local space, renderer extents in the world.

#include <glm/mat4x4.hpp>

#include "platform/math/Types.h"

namespace platform {

/// An axis-aligned box given by its centre and half sizes (world units, extents >= 0).
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  ///< half the size along each axis

  /// The smallest corner.
  Vec3 min() const { return center - extents; }
  /// The largest corner.
  Vec3 max() const { return center + extents; }
  /// Full size along each axis.
  Vec3 size() const { return extents * 2.0f; }

  /// The box from `lo` to `hi` (each component of `lo` <= `hi`).
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  /// True when `point` is inside or on the box.
  bool Contains(const Vec3& point) const {
    const Vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  /// The box that holds this box after `matrix` (an affine transform).
  Bounds Transformed(const glm::mat4& matrix) const {
    const Vec3 c = Vec3(matrix * glm::vec4(center, 1.0f));
    Vec3 e{0.0f};
    for (int axis = 0; axis < 3; ++axis)
      e += glm::abs(Vec3(matrix[axis])) * extents[axis];
    return {c, e};
  }
};

}  // namespace platform
