/*
 * Scales the stored local size into world half extents for the physics shape, and asks for a
 * rebuild once SetChecked reports true.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <glm/common.hpp>

namespace platform {

void BoxCollider::SetSize(const Vec3& value) {
  if (SetChecked(*this, "size", size_, value)) ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry(const Vec3& lossyScale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  // Size 2 at scale -3 gives 3.
  g.halfExtents = glm::abs(size_ * lossyScale) * 0.5f;
  return g;
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  DescribeCollider(f, true);
  f.Field("size", &BoxCollider::size_).Range(0, kMaxColliderSize);
}

}  // namespace platform
