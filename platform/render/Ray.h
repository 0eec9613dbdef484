#pragma once
// A half line in the world: where a screen point looks into the scene.

#include "platform/math/Types.h"

namespace platform {

/// A ray from `origin` along the unit vector `direction` (world space).
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0, 0, 1};

  /// The point `distance` world units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
