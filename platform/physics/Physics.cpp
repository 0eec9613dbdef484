/*
 * Registers the physics components and forwards static calls to the current engine's physics
 * world. The world is looked up on each call and never stored here, so a change of engine takes
 * effect at the next call.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {
namespace {
PhysicsWorld* CurrentWorld() {
  Engine* engine = Engine::Current();
  return engine ? &PhysicsWorld::Of(*engine) : nullptr;
}
}  // namespace

void RegisterPhysics(Registry& registry) {
  registry.Add<Rigidbody>("Rigidbody");
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<MeshCollider>("MeshCollider");
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
  PhysicsWorld* world = CurrentWorld();
  if (!world) {
    // Clears the caller's hit, so a reused one does not still show an earlier result.
    hit = RaycastHit{};
    return false;
  }
  return world->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) {
  // Triggers count as hits in this form; passing the flag also selects the overload above.
  return Raycast(origin, direction, maxDistance, hit, true);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, bool includeTriggers) {
  PhysicsWorld* world = CurrentWorld();
  return world ? world->OverlapSphere(center, radius, includeTriggers) : std::vector<Collider*>{};
}

Vec3 Physics::gravity() {
  PhysicsWorld* world = CurrentWorld();
  // Without an engine there is no world to ask, so callers get this fixed downward default.
  return world ? world->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& value) {
  // Without an engine the value is dropped, not saved: gravity() still returns the default
  // afterwards.
  if (PhysicsWorld* world = CurrentWorld()) world->SetGravity(value);
}

}  // namespace platform
