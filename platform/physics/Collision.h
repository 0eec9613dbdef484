#pragma once
// What a component learns about a solid contact in OnCollisionEnter.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Types.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, in world space.
struct ContactPoint {
  Vec3 point{0.0f};   ///< the contact point (midway between the two surfaces), world units
  /// Unit normal of the contact, pointing from the other collider towards the receiving one
  /// (the direction the receiver is pushed).
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float separation = 0.0f;  ///< distance between the surfaces, world units; negative when they overlap
};

/// The other side of a collision, as the receiving component sees it. Built once per side of
/// a new contact; every reference reads empty once its target is destroyed.
struct Collision {
  /// The other side's collider.
  Ref<Collider> collider;
  /// The object of the other side's collider.
  Ref<GameObject> gameObject;
  /// The transform of the other side's collider.
  Ref<Transform> transform;
  /// The rigidbody the other collider belongs to; empty for a static collider.
  Ref<Rigidbody> rigidbody;
  /// Where the two touch, at the end of the physics step that found the contact (at least one).
  std::vector<ContactPoint> contacts;
  /// Velocity of the other side minus the receiver's, at the start of that step, world units
  /// per second (a static side counts as still).
  Vec3 relativeVelocity{0.0f};

  /// Number of contact points.
  int contactCount() const { return static_cast<int>(contacts.size()); }
  /// The contact point at `index` (0 .. contactCount-1); a default point out of range.
  ContactPoint GetContact(int index) const {
    return index >= 0 && index < contactCount() ? contacts[static_cast<std::size_t>(index)] : ContactPoint{};
  }
};

}  // namespace platform
