#pragma once
// Inside the physics facility only: the ray and sphere queries of one physics world.

#include <vector>

#include "platform/math/Types.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class PhysicsBodies;

/// Answers queries against Bullet's world. Each query first has `bodies` build what is
/// pending and bring the world to the transforms, so it sees every collider registered so far
/// where its transform is now.
class PhysicsQueries {
 public:
  PhysicsQueries(BulletWorld& bullet, PhysicsBodies& bodies);
  PhysicsQueries(const PhysicsQueries&) = delete;
  PhysicsQueries& operator=(const PhysicsQueries&) = delete;

  /// See `PhysicsWorld::Raycast`.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, bool hitTriggers);
  /// See `PhysicsWorld::OverlapSphere`.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, bool includeTriggers);

 private:
  BulletWorld& bullet_;
  PhysicsBodies& bodies_;
};

}  // namespace platform
