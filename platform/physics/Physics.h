#pragma once
// Registration of the physics component types, and the physics queries of the current engine.

#include <limits>
#include <vector>

#include "platform/math/Types.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Registry;

/// Registers "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider" and
/// "MeshCollider" with their fields.
void RegisterPhysics(Registry& registry);

/// The physics world of the current engine, the engine's way: `Physics::Raycast(...)`.
/// Without an engine every query finds nothing.
class Physics {
 public:
  /// See `PhysicsWorld::Raycast`; `maxDistance` in world units (endless by default).
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers = true);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
  /// See `PhysicsWorld::OverlapSphere`.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, bool includeTriggers = true);
  /// Gravity, world units per second squared.
  static Vec3 gravity();
  static void SetGravity(const Vec3& value);
};

}  // namespace platform
