#pragma once
// A sphere-shaped collider.

#include "platform/physics/Collider.h"

namespace platform {

/// A sphere around `center`. Under a non-uniform scale the radius grows with the largest
/// scale component (the sphere stays round).
class SphereCollider final : public Collider {
 public:
  /// Radius, local units (0..10000; default 0.5).
  float radius() const { return radius_; }
  /// Sets the radius; takes effect in the physics world at once. A value outside 0..10000
  /// (or not finite) is refused with a log line and the radius stays.
  void SetRadius(float value);

  ColliderGeometry Geometry(const Vec3& lossyScale) const override;

  /// Fields: isTrigger, center, radius.
  static void Describe(Fields<SphereCollider>& f);

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
