#pragma once
// A body moved by the physics world: dynamic (forces, gravity, contacts) or kinematic (moved
// by its transform or by MovePosition, pushing dynamic bodies out of its way).

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace platform {

struct BodyProxy;

/// How `AddForce` and `AddTorque` read their vector.
enum class ForceMode {
  Force,           ///< a force, newtons: acts over the next physics step, divided by the mass
  Impulse,         ///< an impulse, newton seconds: changes the velocity at once, divided by the mass
  VelocityChange,  ///< a change of velocity, world units per second, at once, whatever the mass
  Acceleration,    ///< an acceleration, world units per second squared, over the next step
};

/// Axes a rigidbody may not move along or turn about (world axes), as flags.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
/// Both sets of frozen axes.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
/// The frozen axes the two sets share.
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasConstraint(RigidbodyConstraints value, RigidbodyConstraints flags) {
  return (value & flags) == flags;
}

/// A rigid body for the colliders on its object and on its descendants (the nearest body up
/// the hierarchy wins). Added to the physics world in OnEnable at its transform's pose, taken
/// out in OnDisable; the world builds it, as dynamic or kinematic, at its next step or query
/// (see `PhysicsWorld`).
///
/// Dynamic bodies are moved by the world: after each physics step their pose is written to
/// their transform. Setting the transform of a dynamic body teleports it (the velocity is
/// kept). Kinematic bodies follow their transform before each step (or the pose given to
/// MovePosition/MoveRotation); the world derives their velocity from the move, so they push
/// dynamic bodies and report contacts with static colliders and with other kinematic ones.
///
/// Setters take effect at once (a switch between dynamic and kinematic at the world's next
/// build). Forces on a body that is not in a world (disabled, or on an inactive object) are
/// ignored; a velocity set meanwhile is handed over when it joins. A body that leaves the
/// world forgets its velocity.
class Rigidbody final : public Component {
 public:
  /// Mass, kilograms (> 0; default 1).
  float mass() const { return mass_; }
  /// Sets the mass; a value of 0 or less, or not finite, is refused with a log line and the
  /// mass stays (the same rule as field "mass" in data).
  void SetMass(float value);
  /// Linear drag, per second (>= 0; default 0): each step the velocity shrinks by
  /// `drag * 0.02` of itself (50 or more stops the body within a step).
  float drag() const { return drag_; }
  /// Sets the drag; a negative or non-finite value is refused with a log line.
  void SetDrag(float value);
  /// Angular drag, per second (>= 0; default 0.05), read like `drag`.
  float angularDrag() const { return angularDrag_; }
  /// Sets the angular drag; a negative or non-finite value is refused with a log line.
  void SetAngularDrag(float value);
  /// True for a body moved by its transform instead of by forces.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  /// Whether the world's gravity acts on the body (default true).
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  /// Frozen axes (world axes).
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints value);

  /// Linear velocity, world units per second (a kinematic body: its velocity over the last
  /// step).
  Vec3 velocity() const;
  /// Sets the velocity of a dynamic body and wakes it; frozen axes stay 0.
  void SetVelocity(const Vec3& value);
  /// Angular velocity, radians per second about each world axis.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& value);

  /// The body's pose in the physics world (its transform's, when it is not in a world).
  Vec3 position() const;
  Quat rotation() const;

  /// Adds a force (see ForceMode) through the centre of the body; wakes it. Ignored for a
  /// kinematic body.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Adds a torque about the body's centre (world axes; see ForceMode); wakes it.
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `explosionPosition`: a force of `explosionForce` along the
  /// direction from that point to the body's centre, falling off linearly to zero at
  /// `explosionRadius` world units (no force beyond it; a radius of 0 means no fall-off).
  /// `upwardsModifier` moves the point the direction is taken from that far down, so bodies
  /// are lifted (the distance for the fall-off is measured from the real point).
  void AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  /// Puts the body to sleep (its velocity becomes 0) until something wakes it.
  void Sleep();
  /// Wakes a sleeping body.
  void WakeUp();
  /// True while the body sleeps (always false for a kinematic body or one not in a world).
  bool IsSleeping() const;

  /// Moves the body to `position` (world units) at the next physics step. A kinematic body
  /// moves there with the matching velocity; a dynamic body is placed there. The transform
  /// follows after that step.
  void MovePosition(const Vec3& position);
  /// Turns the body to `rotation` at the next physics step, as MovePosition.
  void MoveRotation(const Quat& rotation);

  /// Joins the physics world at the transform's pose, taking over the colliders below.
  void OnEnable() override;
  /// Leaves the physics world; its colliders become static or join a body further up. The
  /// world keeps its body until it is switched on again or destroyed.
  void OnDisable() override;
  /// Lets the world free what it kept for the body.
  void OnDestroy() override;

  /// Fields: mass, drag, angularDrag, useGravity, isKinematic, constraints.
  static void Describe(Fields<Rigidbody>& f);

 private:
  friend class PhysicsWorld;

  void AfterFieldsSet();
  void SettingsChanged();
  void Refuse(const std::string& what) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Values kept while the body is not in a world, handed over when it joins.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  BodyProxy* proxy_ = nullptr;  // owned by the physics world while registered
  BodyProxy* kept_ = nullptr;   // kept by the physics world while out (leaving or idle)
};

}  // namespace platform
