#pragma once
// A capsule-shaped collider: a cylinder with a half sphere at each end.

#include "platform/physics/Collider.h"

namespace platform {

/// A capsule around `center`, lying along the object's local x, y or z axis. `height` is the
/// full length, caps included; a height below twice the radius gives a sphere. Under scale,
/// the height follows the scale along the capsule's axis and the radius the largest scale of
/// the two other axes.
class CapsuleCollider final : public Collider {
 public:
  /// Radius of the caps and the cylinder, local units (0..10000; default 0.5).
  float radius() const { return radius_; }
  /// Sets the radius; takes effect in the physics world at once. A value outside 0..10000
  /// (or not finite) is refused with a log line and the radius stays.
  void SetRadius(float value);
  /// Full length, caps included, local units (0..10000; default 2).
  float height() const { return height_; }
  /// Sets the height; refused like the radius.
  void SetHeight(float value);
  /// The local axis of the capsule: 0 = x, 1 = y (default), 2 = z.
  int direction() const { return direction_; }
  /// Sets the axis; any other value is refused with a log line and the axis stays.
  void SetDirection(int value);

  ColliderGeometry Geometry(const Vec3& lossyScale) const override;

  /// Fields: isTrigger, center, radius, height, direction.
  static void Describe(Fields<CapsuleCollider>& f);

 private:
  void ApplyFields();

  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform
