/*
 * Answers ray and sphere queries against Bullet's world. Each query rejects unusable input, has
 * the bodies synced so that Bullet matches the transforms, runs a Bullet test with a callback that
 * filters triggers, and maps the Bullet objects found back to colliders. The sync may build
 * pending changes, so a query can alter Bullet's world.
 */
#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBodies.h"

namespace platform {
namespace {

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The closest ray hit, remembering which compound child it was.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {
    // Bullet tests group against mask in both directions, so an object whose own mask is empty
    // stays unseen even with every group asked for.
    m_collisionFilterGroup = kAllGroups;
    m_collisionFilterMask = kAllGroups;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Leaving triggers out before the ray is tested keeps them from hiding a solid object behind
    // them.
    return hitTriggers || object->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in the triangle field. It reports only hits
    // no farther than the closest so far, so the last value stored belongs to the final hit.
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  bool hitTriggers;
  int part = -1;
};

// Every collider that overlaps a probe object.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* probeObject, bool triggers) : probe(probeObject), includeTriggers(triggers) {
    m_collisionFilterGroup = kAllGroups;
    m_collisionFilterMask = kAllGroups;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return includeTriggers || object->hasContactResponse();
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // Contact tests can also report points where the shapes are still apart; those are no overlap.
    if (point.getDistance() > 0.0f) return 0;
    // Bullet may pass the probe as either of the two objects.
    const bool firstIsProbe = wrap0->getCollisionObject() == probe;
    ColliderProxy* found = firstIsProbe ? ColliderOf(wrap1->getCollisionObject(), index1)
                                        : ColliderOf(wrap0->getCollisionObject(), index0);
    // The earlier filter sees only whole objects, so the trigger flag is checked again for the
    // single collider. One touching at several points is listed several times here.
    if (found && (includeTriggers || !found->isTrigger)) hits.push_back(found);
    return 0;
  }
  const btCollisionObject* probe;
  bool includeTriggers;
  std::vector<ColliderProxy*> hits;
};

}  // namespace

PhysicsQueries::PhysicsQueries(BulletWorld& bullet, PhysicsBodies& bodies) : bullet_(bullet), bodies_(bodies) {}

bool PhysicsQueries::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                             bool hitTriggers) {
  // Cleared first, so a miss leaves nothing of an earlier hit.
  hit = RaycastHit{};
  const float length = glm::length(direction);
  // Written as a negated comparison so that a NaN length fails too. An infinite maxDistance passes
  // and is cut below.
  if (!IsFinite(origin) || !IsFinite(direction) || !(length > 1e-12f) || std::isnan(maxDistance) || maxDistance <= 0.0f)
    return false;
  // An endless ray is cut at a distance far beyond any level.
  const float reach = std::min(maxDistance, 1e6f);
  bodies_.SyncForQuery();
  const btVector3 from = ToBullet(origin);
  // Dividing by the length makes the reach count in world units: direction (0, 0, 2) with reach 10
  // ends 10 units along z, not 20.
  const btVector3 to = ToBullet(origin + direction / length * reach);
  RayCallback callback(from, to, hitTriggers);
  bullet_.dynamics.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  ColliderProxy* p = ColliderOf(callback.m_collisionObject, callback.part);
  Collider* collider = p ? p->collider.Get() : nullptr;
  if (!collider) return false;
  hit.point = FromBullet(callback.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(callback.m_hitNormalWorld));
  // The fraction runs along the cut ray, so it is scaled by reach: 0.25 of 10 gives 2.5.
  hit.distance = callback.m_closestHitFraction * reach;
  hit.collider = collider;
  hit.rigidbody = collider->attachedRigidbody();
  hit.transform = collider->transform();
  return true;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(const Vec3& center, float radius, bool includeTriggers) {
  std::vector<Collider*> out;
  if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) return out;
  bodies_.SyncForQuery();
  // A radius of zero is allowed and becomes a tiny sphere, which makes the query a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe never joins the world; it and its shape only need to live until the test returns.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  OverlapCallback callback(&probe, includeTriggers);
  bullet_.dynamics.contactTest(&probe, callback);
  // Sorting by id brings repeats together for unique and gives callers an order that doesn't
  // depend on Bullet's.
  std::sort(callback.hits.begin(), callback.hits.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
  callback.hits.erase(std::unique(callback.hits.begin(), callback.hits.end()), callback.hits.end());
  for (ColliderProxy* p : callback.hits)
    if (Collider* c = p->collider.Get()) out.push_back(c);
  return out;
}

}  // namespace platform
