/*
 * Turns the collider's local radius and its object's scale into the sphere that physics uses, and
 * passes radius changes on.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void SphereCollider::SetRadius(float value) {
  if (SetChecked(*this, "radius", radius_, value)) ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry(const Vec3& lossyScale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  // Absolute values keep mirrored axes positive: scale (-3, 1, 2) with radius 0.5 gives 1.5.
  const float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
  g.radius = std::fabs(radius_) * scale;
  return g;
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  DescribeCollider(f, true);
  f.Field("radius", &SphereCollider::radius_).Range(0, kMaxColliderSize);
}

}  // namespace platform
