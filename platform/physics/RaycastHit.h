#pragma once
// The answer of a ray query.

#include "platform/core/Ref.h"
#include "platform/math/Types.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

/// Where a ray met a collider first. Every reference reads empty once its target is gone.
struct RaycastHit {
  Vec3 point{0.0f};              ///< the hit point, world units
  Vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit surface normal at the point, facing the ray's origin side
  float distance = 0.0f;         ///< from the ray's origin to the point, world units
  Ref<Collider> collider;        ///< the collider hit
  Ref<Rigidbody> rigidbody;      ///< the body that collider belongs to; empty for a static one
  Ref<Transform> transform;      ///< the transform of the collider hit
};

}  // namespace platform
