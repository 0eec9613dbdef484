#pragma once
// Inside the physics facility only: the Bullet objects of one physics world, shared by the
// parts that build bodies, track contacts and answer queries.

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletProxies.h"

namespace platform {

/// Bullet's hashed pair cache, which can skip its sweeps over every pair when an object
/// leaves: `BulletWorld::RemoveInBulk` has taken out the pairs of all leaving objects in one
/// sweep by then.
class PairCache final : public btHashedOverlappingPairCache {
 public:
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (!pairsRemoved) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (!pairsRemoved) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
  }
  /// True while the objects being removed have no pairs left.
  bool pairsRemoved = false;
};

/// Bullet's collision configuration, dispatcher, pair cache, broadphase, solver and dynamics
/// world, in the order they must be built (and, backwards, freed).
struct BulletWorld {
  BulletWorld() {
    // Static colliders sleep; their boxes are updated by hand when their transform moves.
    dynamics.setForceUpdateAllAabbs(false);
  }
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  /// Takes `objects` (each in the world, rigid bodies or not) out of it. Bullet sweeps every
  /// pair twice and searches its list of moving bodies for each object it removes; this
  /// sweeps the pairs and that list once for all of them.
  void RemoveInBulk(const std::vector<btCollisionObject*>& objects) {
    if (objects.empty()) return;
    constexpr int kLeaving = 0x1eaf;  // in userIndex2, which nothing else uses
    for (btCollisionObject* object : objects) object->setUserIndex2(kLeaving);
    struct LeavingPairs final : btOverlapCallback {
      static bool Leaving(const btBroadphaseProxy* proxy) {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2() == kLeaving;
      }
      bool processOverlap(btBroadphasePair& pair) override { return Leaving(pair.m_pProxy0) || Leaving(pair.m_pProxy1); }
    } leavingPairs;
    pairs.processAllOverlappingPairs(&leavingPairs, &dispatcher);  // removes each pair it answers true for
    btAlignedObjectArray<btRigidBody*>& moving = dynamics.getNonStaticRigidBodies();
    int kept = 0;
    for (int i = 0; i < moving.size(); ++i)
      if (moving[i]->getUserIndex2() != kLeaving) moving[kept++] = moving[i];
    moving.resize(kept);
    pairs.pairsRemoved = true;
    // The collision world's own removal: the dynamics world's would search `moving` again.
    for (btCollisionObject* object : objects) dynamics.btCollisionWorld::removeCollisionObject(object);
    pairs.pairsRemoved = false;
    for (btCollisionObject* object : objects) object->setUserIndex2(-1);
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  PairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace platform
