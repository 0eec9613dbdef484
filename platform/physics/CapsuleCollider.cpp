/*
 * Keeps a capsule's radius, height and axis, and scales them into the geometry the physics world
 * builds from. Setters call ShapeChanged when SetChecked returns true, while ApplyFields repairs
 * values written straight into the fields before passing them on.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

namespace platform {

void CapsuleCollider::SetRadius(float value) {
  if (SetChecked(*this, "radius", radius_, value)) ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  if (SetChecked(*this, "height", height_, value)) ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
  if (SetChecked(*this, "direction", direction_, value)) ShapeChanged();
}

ColliderGeometry CapsuleCollider::Geometry(const Vec3& lossyScale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Capsule;
  // The axis indexes `scale` below, so a value outside 0 to 2 falls back to y.
  g.direction = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
  const Vec3 scale = glm::abs(lossyScale);
  // With axis 1 and scale (2, 3, 4), the other axes are z and x, so radius 0.5 becomes 2 and
  // height 2 becomes 6.
  const float across = std::max(scale[(g.direction + 1) % 3], scale[(g.direction + 2) % 3]);
  g.radius = std::fabs(radius_) * across;
  g.height = std::fabs(height_) * scale[g.direction];
  return g;
}

void CapsuleCollider::ApplyFields() {
  // One value that is not finite resets both.
  if (!std::isfinite(radius_) || !std::isfinite(height_)) {
    Refuse("CapsuleCollider", "radius and height must be finite; using 0.5 and 2");
    radius_ = 0.5f;
    height_ = 2.0f;
  }
  radius_ = std::fabs(radius_);
  height_ = std::fabs(height_);
  if (direction_ < 0 || direction_ > 2) {
    Refuse("CapsuleCollider", "direction " + std::to_string(direction_) + " is not 0 (x), 1 (y) or 2 (z); using 1");
    direction_ = 1;
  }
  // Comes last so the rebuild it triggers reads the repaired values.
  AfterFieldsSet();
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
  DescribeCollider(f, true);
  f.Field("radius", &CapsuleCollider::radius_).Range(0, kMaxColliderSize)
      .Field("height", &CapsuleCollider::height_).Range(0, kMaxColliderSize)
      .Field("direction", &CapsuleCollider::direction_).Range(0, 2)
      .Apply(&CapsuleCollider::ApplyFields);
}

}  // namespace platform
