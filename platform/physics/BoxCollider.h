#pragma once
// A box-shaped collider.

#include "platform/physics/Collider.h"

namespace platform {

/// A box around `center`, `size` along the object's local axes, scaled with the object.
class BoxCollider final : public Collider {
 public:
  /// Full size along the object's local x, y and z, local units (each 0..10000; default
  /// 1 x 1 x 1).
  Vec3 size() const { return size_; }
  /// Sets the size; takes effect in the physics world at once. A component outside
  /// 0..10000 (or not finite) is refused with a log line and the size stays.
  void SetSize(const Vec3& value);

  ColliderGeometry Geometry(const Vec3& lossyScale) const override;

  /// Fields: isTrigger, center, size.
  static void Describe(Fields<BoxCollider>& f);

 private:
  Vec3 size_{1.0f};
};

}  // namespace platform
