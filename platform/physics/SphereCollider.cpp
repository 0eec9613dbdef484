#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void SphereCollider::SetRadius(float value) {
  if (!std::isfinite(value)) {
    Refuse("SphereCollider", "the radius must be finite");
    return;
  }
  radius_ = std::fabs(value);
  ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry(const Vec3& lossyScale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  const float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
  g.radius = std::fabs(radius_) * scale;
  return g;
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  DescribeCollider(f, true);
  f.Field("radius", &SphereCollider::radius_);
}

}  // namespace platform
