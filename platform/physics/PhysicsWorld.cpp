#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <concepts>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Text.h"
#include "platform/physics/BulletProxies.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The pose of `transform` with its origin moved to the local point `offset` (a collider's
// centre). False when the transform holds values that are not finite.
bool PoseOf(const Transform& transform, const Vec3& offset, btTransform& out) {
  const Vec3 origin = offset == Vec3(0.0f) ? transform.position() : transform.TransformPoint(offset);
  const Quat rotation = transform.rotation();
  if (!IsFinite(origin) || !IsFinite(rotation)) return false;
  out = btTransform(ToBullet(rotation), ToBullet(origin));
  return true;
}

bool IsIdentity(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-6f;
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f && std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

// Bullet's per-second damping for a drag that takes `drag * dt` of the velocity each step.
btScalar DampingOf(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const float keep = 1.0f - drag * dt;
  if (keep <= 0.0f) return 1.0f;
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

std::uint64_t PairKey(std::uint32_t low, std::uint32_t high) {
  return (static_cast<std::uint64_t>(low) << 32) | high;
}

// Wakes every sleeping dynamic body whose box meets `box`.
struct WakeCallback final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* body = btRigidBody::upcast(object))
      if (!body->isStaticOrKinematicObject() && !body->isActive()) body->activate(true);
    return true;
  }
};

// The closest ray hit, remembering which compound child it was.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {
    m_collisionFilterGroup = kAllGroups;
    m_collisionFilterMask = kAllGroups;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return hitTriggers || object->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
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
    if (point.getDistance() > 0.0f) return 0;
    const bool firstIsProbe = wrap0->getCollisionObject() == probe;
    ColliderProxy* found = firstIsProbe ? ColliderOf(wrap1->getCollisionObject(), index1)
                                        : ColliderOf(wrap0->getCollisionObject(), index0);
    if (found && (includeTriggers || !found->isTrigger)) hits.push_back(found);
    return 0;
  }
  const btCollisionObject* probe;
  bool includeTriggers;
  std::vector<ColliderProxy*> hits;
};

}  // namespace

// ---- The Bullet world and the registered objects ----

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& world)
      : owner(world), dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
    dynamics.setGravity(ToBullet(gravity));
    // Static colliders sleep; their boxes are updated by hand when their transform moves.
    dynamics.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& body : bodies) {
      if (body->body->isInWorld()) dynamics.removeRigidBody(body->body.get());
      if (Rigidbody* rb = body->rigidbody.Get()) ProxyOf(*rb) = nullptr;
    }
    for (auto& collider : colliders) {
      if (collider->object && collider->object->getBroadphaseHandle()) dynamics.removeCollisionObject(collider->object.get());
      if (Collider* c = collider->collider.Get()) ProxyOf(*c) = nullptr;
    }
  }

  struct Touch {
    std::uint64_t key;
    std::uint32_t order;
    ColliderProxy* low;   // the side with the lower registration number
    ColliderProxy* high;
    const btPersistentManifold* manifold;
    bool lowIsBody0;
  };

  struct Enter {
    Ref<Collider> low;
    Ref<Collider> high;
    bool trigger = false;
    std::vector<ContactPoint> contactsForLow;  // normals towards the low side
    Vec3 velocityLow{0.0f};
    Vec3 velocityHigh{0.0f};
  };

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  // The shape of a body without colliders: it takes part in nothing (its mask is empty).
  btSphereShape placeholder{0.5f};
  Vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<ColliderProxy*> statics;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::uint32_t nextId = 1;

  std::vector<Touch> touches;
  std::vector<std::uint64_t> touching;  // sorted pair keys touching after the last step
  std::vector<std::uint64_t> current;
  std::vector<Enter> enters;
  std::vector<ColliderProxy*> scratch;
  std::vector<ColliderProxy*> movedStatics;
  PhysicsStepStats stats;
  // Bullet refreshes the boxes of moving objects only at the start of a step; queries between
  // steps refresh them first when something moved since.
  bool boxesStale = false;

  float dt() const { return owner.engine_.clock().fixedDeltaTime; }

  // ---- Shapes ----

  void BuildShape(ColliderProxy& p, const Collider& c) {
    p.shape.reset();
    p.geometry = c.Geometry(c.transform()->lossyScale());
    p.isTrigger = c.isTrigger();
    p.isMesh = p.geometry.kind == ColliderGeometry::Kind::Mesh;
    const ColliderGeometry& g = p.geometry;
    constexpr float kSmallest = 1e-4f;
    switch (g.kind) {
      case ColliderGeometry::Kind::Box:
        p.shape = std::make_unique<btBoxShape>(ToBullet(glm::max(g.halfExtents, Vec3(kSmallest))));
        break;
      case ColliderGeometry::Kind::Sphere:
        p.shape = std::make_unique<btSphereShape>(std::max(g.radius, kSmallest));
        break;
      case ColliderGeometry::Kind::Capsule: {
        const float radius = std::max(g.radius, kSmallest);
        const float cylinder = std::max(0.0f, g.height - 2.0f * radius);
        if (g.direction == 0) p.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (g.direction == 2) p.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        else p.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        break;
      }
      case ColliderGeometry::Kind::Mesh: BuildMesh(p, static_cast<const MeshCollider&>(c)); break;
    }
  }

  void BuildMesh(ColliderProxy& p, const MeshCollider& c) {
    const std::shared_ptr<const MeshData>& mesh = MeshOf(c);
    const Vec3 scale = p.geometry.scale;
    const bool flat = std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f;
    if (!mesh || mesh->indices.empty() || flat) return;
    if (p.mesh != mesh || !p.meshShape) {
      p.meshShape.reset();
      // Bullet reads the mesh in place: three 32-bit indices a triangle, three floats a vertex.
      p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->TriangleCount()), reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
          static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh->positions.size()),
          const_cast<btScalar*>(&mesh->positions.front().x), static_cast<int>(sizeof(Vec3)));
      p.meshShape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true, true);
      p.mesh = mesh;
    }
    p.shape = std::make_unique<btScaledBvhTriangleMeshShape>(p.meshShape.get(), ToBullet(scale));
  }

  // ---- Poses ----

  bool ShapePose(ColliderProxy& p, const Collider& c, btTransform& out) {
    if (PoseOf(*c.transform(), c.center(), out)) return true;
    if (!p.poseRefused) Log("Physics: \"" + c.gameObject()->name() + "\" has a pose that is not finite; its collider stays put");
    p.poseRefused = true;
    return false;
  }

  bool BodyPose(BodyProxy& b, const Rigidbody& rb, btTransform& out) {
    if (PoseOf(*rb.transform(), Vec3(0.0f), out)) return true;
    if (!b.poseRefused) Log("Physics: \"" + rb.gameObject()->name() + "\" has a pose that is not finite; its body stays put");
    b.poseRefused = true;
    return false;
  }

  // The collider's pose in its body's frame, from the two transforms.
  btTransform LocalPose(BodyProxy& b, ColliderProxy& p, const Rigidbody& rb, const Collider& c) {
    btTransform body;
    btTransform shape;
    if (!BodyPose(b, rb, body) || !ShapePose(p, c, shape)) return p.local;
    if (c.gameObject() == rb.gameObject()) return btTransform(btQuaternion::getIdentity(), ToBullet(c.center() * c.transform()->lossyScale()));
    return body.inverse() * shape;
  }

  void Teleport(btRigidBody& body, const btTransform& pose) {
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (!body.isStaticOrKinematicObject()) body.activate(true);
  }

  void WakeNear(const btCollisionObject& object) {
    if (!object.getCollisionShape()) return;
    btVector3 lo;
    btVector3 hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    WakeCallback wake;
    broadphase.aabbTest(lo, hi, wake);
  }

  // ---- Attachment ----

  static BodyProxy* BodyFor(const Collider& c) {
    Rigidbody* rb = FindBodyFor(c);
    return rb ? ProxyOf(*rb) : nullptr;
  }

  void Attach(ColliderProxy& p) {
    Collider* c = p.collider.Get();
    BodyProxy* body = c && !p.isMesh ? BodyFor(*c) : nullptr;
    if (body) {
      p.body = body;
      auto at = std::lower_bound(body->colliders.begin(), body->colliders.end(), &p,
                                 [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
      body->colliders.insert(at, &p);
      RebuildBody(*body);
    } else {
      MakeStatic(p);
    }
  }

  void Detach(ColliderProxy& p) {
    if (BodyProxy* body = p.body) {
      std::erase(body->colliders, &p);
      p.body = nullptr;
      RebuildBody(*body);
      return;
    }
    if (p.staticSlot != SIZE_MAX) {
      ColliderProxy* last = statics.back();
      statics[p.staticSlot] = last;
      last->staticSlot = p.staticSlot;
      statics.pop_back();
      p.staticSlot = SIZE_MAX;
    }
    if (p.object) {
      WakeNear(*p.object);
      dynamics.removeCollisionObject(p.object.get());
      p.object.reset();
    }
  }

  void Rebuild(ColliderProxy& p, const Collider& c) {
    Detach(p);
    BuildShape(p, c);
    p.version = c.transform()->version();
    Attach(p);
  }

  void MakeStatic(ColliderProxy& p) {
    p.body = nullptr;
    p.staticSlot = statics.size();
    statics.push_back(&p);
    Collider* c = p.collider.Get();
    if (!p.shape || !c) return;
    btTransform pose = btTransform::getIdentity();
    ShapePose(p, *c, pose);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(p.shape.get());
    object->setWorldTransform(pose);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(&p);
    object->setUserIndex(kColliderObject);
    dynamics.addCollisionObject(object.get(), kStaticGroup, kDynamicGroup | kKinematicGroup);
    object->forceActivationState(ISLAND_SLEEPING);
    p.object = std::move(object);
    WakeNear(*p.object);
  }

  // ---- Bodies ----

  void RemoveRiders(BodyProxy& b) {
    for (ColliderProxy* rider : b.riders)
      if (rider->object) {
        dynamics.removeCollisionObject(rider->object.get());
        rider->object.reset();
      }
    b.riders.clear();
  }

  void RebuildBody(BodyProxy& b) {
    Rigidbody* rb = b.rigidbody.Get();
    btRigidBody& body = *b.body;
    if (body.isInWorld()) dynamics.removeRigidBody(&body);
    RemoveRiders(b);
    body.setCollisionShape(&placeholder);
    b.compound.reset();
    b.parts.clear();
    if (!rb) return;

    std::vector<ColliderProxy*> solids;
    std::vector<ColliderProxy*> triggers;
    for (ColliderProxy* p : b.colliders) {
      if (!p->shape) continue;
      (p->isTrigger ? triggers : solids).push_back(p);
    }
    b.triggerOnly = solids.empty() && !triggers.empty();
    b.parts = solids.empty() ? triggers : solids;
    if (!solids.empty()) b.riders = triggers;
    for (ColliderProxy* p : b.colliders)
      if (Collider* c = p->collider.Get()) p->local = LocalPose(b, *p, *rb, *c);

    if (b.parts.size() == 1 && IsIdentity(b.parts.front()->local)) {
      body.setCollisionShape(b.parts.front()->shape.get());
      b.compoundParts = false;
    } else if (!b.parts.empty()) {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
      for (ColliderProxy* p : b.parts) b.compound->addChildShape(p->local, p->shape.get());
      body.setCollisionShape(b.compound.get());
      b.compoundParts = true;
    } else {
      b.compoundParts = false;
    }
    ConfigureBody(b);
    const int group = rb->isKinematic() ? kKinematicGroup : kDynamicGroup;
    dynamics.addRigidBody(&body, group, b.parts.empty() ? 0 : kAllGroups);
    if (rb->isKinematic()) body.forceActivationState(DISABLE_DEACTIVATION);
    for (ColliderProxy* rider : b.riders) MakeRider(b, *rider);
  }

  void MakeRider(BodyProxy& b, ColliderProxy& rider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(rider.shape.get());
    object->setWorldTransform(b.body->getWorldTransform() * rider.local);
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->setUserPointer(&rider);
    object->setUserIndex(kColliderObject);
    object->setIgnoreCollisionCheck(b.body.get(), true);
    for (ColliderProxy* other : b.riders)
      if (other != &rider && other->object) object->setIgnoreCollisionCheck(other->object.get(), true);
    dynamics.addCollisionObject(object.get(), kKinematicGroup, kAllGroups);
    object->forceActivationState(DISABLE_DEACTIVATION);
    rider.object = std::move(object);
  }

  void ConfigureBody(BodyProxy& b) {
    Rigidbody* rb = b.rigidbody.Get();
    if (!rb) return;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags();
    if (rb->isKinematic()) {
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      btVector3 inertia(0, 0, 0);
      if (b.parts.empty()) {
        inertia = btVector3(0.1f, 0.1f, 0.1f) * rb->mass();  // a solid ball of radius 0.5
      } else {
        body.getCollisionShape()->calculateLocalInertia(rb->mass(), inertia);
      }
      body.setMassProps(rb->mass(), inertia);
      flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    if (b.triggerOnly) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(DampingOf(rb->drag(), dt()), DampingOf(rb->angularDrag(), dt()));
    body.setLinearFactor(LinearFactor(rb->constraints()));
    body.setAngularFactor(AngularFactor(rb->constraints()));
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb->useGravity() && !rb->isKinematic() ? ToBullet(gravity) : btVector3(0, 0, 0));
    // Sleep only when nearly still: Bullet's own thresholds would freeze slow bodies.
    body.setSleepingThresholds(0.1f, 0.1f);
    if (rb->isKinematic()) {
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    }
  }

  void AddBody(Rigidbody& rb) {
    if (ProxyOf(rb)) return;
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.world = &owner;
    b.rigidbody = &rb;
    b.slot = bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &placeholder, btVector3(0.1f, 0.1f, 0.1f));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    btTransform pose = btTransform::getIdentity();
    BodyPose(b, rb, pose);
    Teleport(*b.body, pose);
    b.body->setLinearVelocity(ToBullet(rb.velocity()));
    b.body->setAngularVelocity(ToBullet(rb.angularVelocity()));
    b.version = rb.transform()->version();
    ProxyOf(rb) = &b;
    bodies.push_back(std::move(owned));

    // Take over the colliders below that now have this body as their nearest.
    for (Collider* c : rb.GetComponentsInChildren<Collider>()) {
      ColliderProxy* p = ProxyOf(*c);
      if (!p || p->isMesh || p->body == &b || BodyFor(*c) != &b) continue;
      Detach(*p);
      p->body = &b;
      b.colliders.push_back(p);
    }
    std::sort(b.colliders.begin(), b.colliders.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
    RebuildBody(b);
  }

  void RemoveBody(Rigidbody& rb) {
    BodyProxy* b = ProxyOf(rb);
    if (!b) return;
    ProxyOf(rb) = nullptr;
    if (b->body->isInWorld()) dynamics.removeRigidBody(b->body.get());
    RemoveRiders(*b);
    std::vector<ColliderProxy*> orphans = std::move(b->colliders);
    for (ColliderProxy* p : orphans) p->body = nullptr;
    const std::size_t slot = b->slot;
    bodies[slot] = std::move(bodies.back());
    bodies[slot]->slot = slot;
    bodies.pop_back();  // frees the body (the last owner of its compound shape)
    for (ColliderProxy* p : orphans) Attach(*p);
  }

  // ---- Colliders ----

  void AddCollider(Collider& c) {
    if (ProxyOf(c)) return;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = &c;
    p.id = nextId++;
    p.slot = colliders.size();
    p.version = c.transform()->version();
    ProxyOf(c) = &p;
    colliders.push_back(std::move(owned));
    BuildShape(p, c);
    Attach(p);
  }

  void RemoveCollider(Collider& c) {
    ColliderProxy* p = ProxyOf(c);
    if (!p) return;
    Detach(*p);
    ProxyOf(c) = nullptr;
    const std::size_t slot = p->slot;
    colliders[slot] = std::move(colliders.back());
    colliders[slot]->slot = slot;
    colliders.pop_back();
  }

  // ---- Before the step ----

  void SyncStatic(ColliderProxy& p) {
    Collider* c = p.collider.Get();
    if (!c) return;
    p.version = c->transform()->version();
    if ((!p.isMesh && BodyFor(*c)) || c->Geometry(c->transform()->lossyScale()) != p.geometry) {
      Rebuild(p, *c);
      return;
    }
    if (!p.object) return;
    btTransform pose;
    if (!ShapePose(p, *c, pose)) return;
    WakeNear(*p.object);
    p.object->setWorldTransform(pose);
    dynamics.updateSingleAabb(p.object.get());
    WakeNear(*p.object);
  }

  void SyncBody(BodyProxy& b) {
    Rigidbody* rb = b.rigidbody.Get();
    if (!rb) return;
    btRigidBody& body = *b.body;

    // Colliders whose own transform changed: moved within the body, rescaled or re-parented.
    bool rebuild = false;
    scratch.assign(b.colliders.begin(), b.colliders.end());
    for (ColliderProxy* p : scratch) {
      Collider* c = p->collider.Get();
      if (!c) continue;
      const std::uint64_t version = c->transform()->version();
      if (version == p->version) continue;
      p->version = version;
      if (BodyFor(*c) != &b || c->Geometry(c->transform()->lossyScale()) != p->geometry) {
        Rebuild(*p, *c);
      } else if (c->gameObject() != rb->gameObject() && !NearlyEqual(LocalPose(b, *p, *rb, *c), p->local)) {
        rebuild = true;
      }
    }
    if (rebuild) RebuildBody(b);

    Transform* t = rb->transform();
    b.movedByCall = false;
    if (b.hasMovePosition || b.hasMoveRotation) {
      btTransform pose = body.getWorldTransform();
      if (b.hasMovePosition) pose.setOrigin(ToBullet(b.movePosition));
      if (b.hasMoveRotation) pose.setRotation(ToBullet(b.moveRotation));
      b.hasMovePosition = b.hasMoveRotation = false;
      b.movedByCall = true;
      boxesStale = true;
      if (rb->isKinematic()) body.setWorldTransform(pose);
      else Teleport(body, pose);
    } else if (t->version() != b.version) {
      btTransform pose;
      if (BodyPose(b, *rb, pose)) {
        // A kinematic body keeps its last pose for the interpolation, so Bullet derives its
        // velocity from the move.
        if (rb->isKinematic()) body.setWorldTransform(pose);
        else Teleport(body, pose);
        boxesStale = true;
      }
    }
    b.version = t->version();
    for (ColliderProxy* rider : b.riders)
      if (rider->object) rider->object->setWorldTransform(body.getWorldTransform() * rider->local);
    b.velocityBefore = body.getLinearVelocity();
    b.activeBefore = body.isActive();
  }

  // Brings the world to the transforms and its boxes up to date, for a query.
  void SyncForQuery() {
    Sync();
    if (!boxesStale) return;
    dynamics.updateAabbs();
    boxesStale = false;
  }

  void Sync() {
    // Only statics whose transform changed are touched; the others cost one comparison.
    movedStatics.clear();
    for (ColliderProxy* p : statics) {
      const Collider* c = p->collider.Get();
      if (c && c->transform()->version() != p->version) movedStatics.push_back(p);
    }
    for (ColliderProxy* p : movedStatics) SyncStatic(*p);
    for (std::size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
  }

  // ---- After the step ----

  void WriteBack() {
    for (auto& owned : bodies) {
      BodyProxy& b = *owned;
      Rigidbody* rb = b.rigidbody.Get();
      if (!rb) continue;
      const btRigidBody& body = *b.body;
      if (rb->isKinematic() ? !b.movedByCall : (!b.activeBefore && !body.isActive())) continue;
      const btTransform& pose = body.getWorldTransform();
      Transform* t = rb->transform();
      t->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
      b.version = t->version();
      for (ColliderProxy* p : b.colliders)
        if (const Collider* c = p->collider.Get()) p->version = c->transform()->version();
    }
  }

  // A mesh collider never belongs to a body, but must not meet the body it sits on.
  static bool MeshOnBody(const ColliderProxy& mesh, const ColliderProxy& other) {
    if (!mesh.isMesh || !other.body) return false;
    const Collider* m = mesh.collider.Get();
    const Rigidbody* rb = other.body->rigidbody.Get();
    return m && rb && m->transform()->IsChildOf(rb->transform());
  }

  static Vec3 VelocityOf(const ColliderProxy& p) {
    if (!p.body) return Vec3(0.0f);
    const Rigidbody* rb = p.body->rigidbody.Get();
    // A kinematic body's velocity is derived during the step; a dynamic one's is taken before.
    return FromBullet(rb && rb->isKinematic() ? p.body->body->getLinearVelocity() : p.body->velocityBefore);
  }

  void CollectContacts() {
    touches.clear();
    std::uint32_t order = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int count = m->getNumContacts();
      if (count == 0) continue;
      std::uint64_t lastKey = 0;
      for (int j = 0; j < count; ++j) {
        const btManifoldPoint& point = m->getContactPoint(j);
        ColliderProxy* a = ColliderOf(m->getBody0(), point.m_index0);
        ColliderProxy* b = ColliderOf(m->getBody1(), point.m_index1);
        if (!a || !b || a == b || (a->body && a->body == b->body)) continue;
        if ((a->isTrigger || b->isTrigger) && point.getDistance() > 0.0f) continue;
        if (MeshOnBody(*a, *b) || MeshOnBody(*b, *a)) continue;
        const bool aLow = a->id < b->id;
        const std::uint64_t key = aLow ? PairKey(a->id, b->id) : PairKey(b->id, a->id);
        if (key == lastKey) continue;
        lastKey = key;
        touches.push_back({key, order++, aLow ? a : b, aLow ? b : a, m, aLow});
      }
    }
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

    current.clear();
    std::size_t previous = 0;
    for (std::size_t i = 0; i < touches.size(); ++i) {
      const Touch& touch = touches[i];
      if (!current.empty() && current.back() == touch.key) continue;
      current.push_back(touch.key);
      while (previous < touching.size() && touching[previous] < touch.key) ++previous;
      if (previous < touching.size() && touching[previous] == touch.key) continue;
      enters.push_back(MakeEnter(touch));
    }
    touching.swap(current);
  }

  Enter MakeEnter(const Touch& touch) {
    Enter e;
    e.low = touch.low->collider;
    e.high = touch.high->collider;
    e.trigger = touch.low->isTrigger || touch.high->isTrigger;
    e.velocityLow = VelocityOf(*touch.low);
    e.velocityHigh = VelocityOf(*touch.high);
    const btPersistentManifold& m = *touch.manifold;
    for (int j = 0; j < m.getNumContacts(); ++j) {
      const btManifoldPoint& point = m.getContactPoint(j);
      ColliderProxy* a = ColliderOf(m.getBody0(), point.m_index0);
      ColliderProxy* b = ColliderOf(m.getBody1(), point.m_index1);
      const bool samePair = (a == touch.low && b == touch.high) || (a == touch.high && b == touch.low);
      if (!samePair || (e.trigger && point.getDistance() > 0.0f)) continue;
      ContactPoint contact;
      contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 towards body 0.
      const Vec3 normal = FromBullet(point.m_normalWorldOnB);
      contact.normal = (a == touch.low) ? normal : -normal;
      contact.separation = point.getDistance();
      e.contactsForLow.push_back(contact);
    }
    return e;
  }

  // ---- Contact calls ----

  Collider* Usable(const Ref<Collider>& ref) const {
    Collider* c = ref.Get();
    if (!c || !ProxyOf(*c) || !c->isActiveAndEnabled() || owner.engine_.IsDestroyRequested(*c)) return nullptr;
    return c;
  }

  void Dispatch(const Enter& e) {
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& selfRef = side == 0 ? e.low : e.high;
      const Ref<Collider>& otherRef = side == 0 ? e.high : e.low;
      Collider* self = Usable(selfRef);
      Collider* other = Usable(otherRef);
      if (!self || !other) return;

      Collision collision;
      if (!e.trigger) {
        collision.collider = other;
        collision.gameObject = other->gameObject();
        collision.transform = other->transform();
        collision.rigidbody = other->attachedRigidbody();
        collision.contacts = e.contactsForLow;
        if (side == 1)
          for (ContactPoint& contact : collision.contacts) contact.normal = -contact.normal;
        collision.relativeVelocity = side == 0 ? e.velocityHigh - e.velocityLow : e.velocityLow - e.velocityHigh;
      }

      Ref<GameObject> targets[2] = {self->gameObject(), nullptr};
      if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
        targets[1] = rb->gameObject();
      for (const Ref<GameObject>& target : targets) {
        GameObject* object = target.Get();
        if (!object) continue;
        const std::size_t count = object->components().size();
        for (std::size_t i = 0; i < count; ++i) {
          self = Usable(selfRef);
          other = Usable(otherRef);
          object = target.Get();
          if (!self || !other) return;
          if (!object || i >= object->components().size()) break;
          Component* component = object->components()[i].get();
          if (!component->isActiveAndEnabled() || owner.engine_.IsDestroyRequested(*component)) continue;
          if (e.trigger) component->OnTriggerEnter(*other);
          else component->OnCollisionEnter(collision);
        }
      }
    }
  }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) return *world;
  return engine.AddSystem<PhysicsWorld>(engine);
}

ColliderProxy*& PhysicsWorld::ProxyOf(Collider& collider) { return collider.proxy_; }
BodyProxy*& PhysicsWorld::ProxyOf(Rigidbody& body) { return body.proxy_; }
const std::shared_ptr<const MeshData>& PhysicsWorld::MeshOf(const MeshCollider& collider) { return collider.mesh_; }

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& collider) {
  if (dynamic_cast<const MeshCollider*>(&collider)) return nullptr;
  for (const Transform* t = collider.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->proxy_) return rb;
  return nullptr;
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& value) {
  if (!IsFinite(value)) {
    Log("Physics: gravity must be finite; keeping " + FormatVec3(impl_->gravity));
    return;
  }
  impl_->gravity = value;
  impl_->dynamics.setGravity(ToBullet(value));
  for (auto& body : impl_->bodies) impl_->ConfigureBody(*body);
}

void PhysicsWorld::AddCollider(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { impl_->RemoveCollider(collider); }

void PhysicsWorld::RebuildCollider(Collider& collider) {
  if (ColliderProxy* p = collider.proxy_) impl_->Rebuild(*p, collider);
}

void PhysicsWorld::AddBody(Rigidbody& body) { impl_->AddBody(body); }
void PhysicsWorld::RemoveBody(Rigidbody& body) { impl_->RemoveBody(body); }

void PhysicsWorld::RebuildBody(Rigidbody& body) {
  if (BodyProxy* b = body.proxy_) impl_->RebuildBody(*b);
}

void PhysicsWorld::ConfigureBody(Rigidbody& body) {
  if (BodyProxy* b = body.proxy_) impl_->ConfigureBody(*b);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

const PhysicsStepStats& PhysicsWorld::lastStep() const { return impl_->stats; }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void PhysicsWorld::OnFixedStep() {
  Impl& w = *impl_;
  PhysicsStepStats stats;
  auto start = Clock::now();
  w.Sync();
  stats.syncMs = MillisecondsSince(start);

  start = Clock::now();
  const float dt = engine_.clock().fixedDeltaTime;
  if (dt > 0.0f) w.dynamics.stepSimulation(dt, 0, dt);
  w.WriteBack();
  w.boxesStale = true;
  stats.simulateMs = MillisecondsSince(start);

  start = Clock::now();
  w.CollectContacts();
  stats.contactsMs = MillisecondsSince(start);
  stats.touchingPairs = static_cast<int>(w.touching.size());

  start = Clock::now();
  std::vector<Impl::Enter> enters;
  enters.swap(w.enters);
  stats.enterEvents = static_cast<int>(enters.size());
  for (const Impl::Enter& e : enters) w.Dispatch(e);
  stats.dispatchMs = MillisecondsSince(start);
  stats.bodies = bodyCount();
  stats.colliders = colliderCount();
  w.stats = stats;
}

// ---- Queries ----

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
  hit = RaycastHit{};
  const float length = glm::length(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || !(length > 1e-12f) || std::isnan(maxDistance) || maxDistance <= 0.0f)
    return false;
  // An endless ray is cut at a distance far beyond any level.
  const float reach = std::min(maxDistance, 1e6f);
  impl_->SyncForQuery();
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / length * reach);
  RayCallback callback(from, to, hitTriggers);
  impl_->dynamics.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  ColliderProxy* p = ColliderOf(callback.m_collisionObject, callback.part);
  Collider* collider = p ? p->collider.Get() : nullptr;
  if (!collider) return false;
  hit.point = FromBullet(callback.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(callback.m_hitNormalWorld));
  hit.distance = callback.m_closestHitFraction * reach;
  hit.collider = collider;
  hit.rigidbody = collider->attachedRigidbody();
  hit.transform = collider->transform();
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, bool includeTriggers) {
  std::vector<Collider*> out;
  if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) return out;
  impl_->SyncForQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  OverlapCallback callback(&probe, includeTriggers);
  impl_->dynamics.contactTest(&probe, callback);
  std::sort(callback.hits.begin(), callback.hits.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
  callback.hits.erase(std::unique(callback.hits.begin(), callback.hits.end()), callback.hits.end());
  for (ColliderProxy* p : callback.hits)
    if (Collider* c = p->collider.Get()) out.push_back(c);
  return out;
}

}  // namespace platform
