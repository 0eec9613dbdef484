#pragma once
// Inside the physics facility only: the Bullet objects of one physics world, shared by the
// parts that build bodies, track contacts and answer queries.

#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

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

/// The narrow phase of a pair of convex shapes in which one side is a trigger. A trigger only
/// asks whether the shapes meet, so this runs GJK's distance alone, where Bullet's convex
/// algorithm would go on to measure how deep they overlap (EPA), which is most of the cost
/// of a hero or a probe entering a block. It leaves one point in its own manifold while the
/// shapes meet (its distance the gap between them, at most 0; on the surface of the second
/// shape, or halfway between the centres when one lies deep in the other), none otherwise.
class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
 public:
  explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info) : btCollisionAlgorithm(info) {}
  ~TriggerOverlapAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* result) override {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(manifold_);
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& poseA = a->getWorldTransform();
    const btTransform& poseB = b->getWorldTransform();
    btGjkEpaSolver2::sResults found;
    const btVector3 apart = poseA.getOrigin() - poseB.getOrigin();
    const bool separated = btGjkEpaSolver2::Distance(shapeA, poseA, shapeB, poseB, apart, found);
    // A failed search (shapes just touching) keeps what the last step found.
    if (!separated && found.status == btGjkEpaSolver2::sResults::GJK_Failed) return;
    manifold_->clearManifold();
    if (separated) {
      // The distance is between the shapes' cores; their margins are part of the shapes.
      const btScalar gap = found.distance - shapeA->getMargin() - shapeB->getMargin();
      if (gap > 0) return;
      // From the second shape towards the first, as Bullet's normals point.
      const btVector3& normal = found.normal;
      result->addContactPoint(normal, found.witnesses[1] + normal * shapeB->getMargin(), gap);
      return;
    }
    const btVector3 normal = apart.length2() > SIMD_EPSILON ? apart.normalized() : btVector3(0, 1, 0);
    result->addContactPoint(normal, (poseA.getOrigin() + poseB.getOrigin()) * btScalar(0.5), 0);
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

/// Bullet's dispatcher, with `TriggerOverlapAlgorithm` for the contact points of convex
/// pairs that meet a trigger (an object that gives no contact response). Queries, which ask
/// for closest points, keep Bullet's own algorithms.
class TriggerDispatcher final : public btCollisionDispatcher {
 public:
  explicit TriggerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}
  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                      btPersistentManifold* shared, ebtDispatcherQueryType type) override {
    const bool trigger = !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
    if (type == BT_CONTACT_POINT_ALGORITHMS && trigger && !shared && a->getCollisionShape()->isConvex() &&
        b->getCollisionShape()->isConvex()) {
      btCollisionAlgorithmConstructionInfo info;
      info.m_dispatcher1 = this;
      return new (allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm))) TriggerOverlapAlgorithm(info);
    }
    return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
  }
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
  TriggerDispatcher dispatcher{&configuration};
  PairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace platform
