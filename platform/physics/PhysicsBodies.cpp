#include "platform/physics/PhysicsBodies.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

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

// Wakes every sleeping dynamic body whose box meets `box`.
struct WakeCallback final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* body = btRigidBody::upcast(object))
      if (!body->isStaticOrKinematicObject() && !body->isActive()) body->activate(true);
    return true;
  }
};

// Takes the proxy at `slot` out of `list`, moving the last one into its place.
template <class P>
std::unique_ptr<P> TakeAt(std::vector<std::unique_ptr<P>>& list, std::size_t slot) {
  std::unique_ptr<P> out = std::move(list[slot]);
  if (slot + 1 != list.size()) {
    list[slot] = std::move(list.back());
    list[slot]->slot = slot;
  }
  list.pop_back();
  return out;
}

template <class P>
P& Put(std::vector<std::unique_ptr<P>>& list, std::unique_ptr<P> owned) {
  owned->slot = list.size();
  list.push_back(std::move(owned));
  return *list.back();
}

// The proxy its component keeps a pointer to (`kept`), taken out of the leaving or the idle
// list that holds it; null when there is none.
template <class P>
std::unique_ptr<P> TakeKept(std::vector<std::unique_ptr<P>>& leaving, std::vector<std::unique_ptr<P>>& idle, P*& kept) {
  P* p = std::exchange(kept, nullptr);
  if (!p) return nullptr;
  std::unique_ptr<P> owned = TakeAt(p->state == ProxyState::Idle ? idle : leaving, p->slot);
  owned->state = ProxyState::Registered;
  return owned;
}

}  // namespace

PhysicsBodies::PhysicsBodies(PhysicsWorld& world, Engine& engine, BulletWorld& bullet)
    : world_(world), engine_(engine), bullet_(bullet) {
  bullet_.dynamics.setGravity(ToBullet(gravity_));
}

PhysicsBodies::~PhysicsBodies() {
  std::vector<btCollisionObject*> inWorld;
  for (auto* list : {&bodies_, &leavingBodies_, &idleBodies_})
    for (auto& b : *list) {
      if (b->body->getBroadphaseHandle()) inWorld.push_back(b->body.get());
      // A proxy out of the world is the component's kept one, any other its registered one.
      if (Rigidbody* rb = b->rigidbody.Get())
        (b->state != ProxyState::Registered ? PhysicsWorld::KeptOf(*rb) : PhysicsWorld::ProxyOf(*rb)) = nullptr;
    }
  for (auto* list : {&colliders_, &leavingColliders_, &idleColliders_})
    for (auto& p : *list) {
      if (p->object && p->object->getBroadphaseHandle()) inWorld.push_back(p->object.get());
      if (Collider* c = p->collider.Get())
        (p->state != ProxyState::Registered ? PhysicsWorld::KeptOf(*c) : PhysicsWorld::ProxyOf(*c)) = nullptr;
    }
  bullet_.RemoveInBulk(inWorld);
}

float PhysicsBodies::dt() const { return engine_.clock().fixedDeltaTime; }

// ---- Marking ----

void PhysicsBodies::MarkDirty(ColliderProxy& p) {
  if (p.dirty) return;
  p.dirty = true;
  dirtyColliders_.push_back(&p);
}

void PhysicsBodies::MarkDirty(BodyProxy& b, bool rebuild) {
  b.rebuild = b.rebuild || rebuild;
  if (b.dirty) return;
  b.dirty = true;
  dirtyBodies_.push_back(&b);
}

void PhysicsBodies::MarkCollidersBelow(Rigidbody& rb) { MarkCollidersBelow(*rb.gameObject()); }

void PhysicsBodies::MarkCollidersBelow(const GameObject& object) {
  // Active objects only, parents before children: the order of GetComponentsInChildren,
  // without making a list for every body that joins.
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components())
    if (auto* c = dynamic_cast<Collider*>(component.get()))
      if (ColliderProxy* p = PhysicsWorld::ProxyOf(*c); p && !p->isMesh) MarkDirty(*p);
  const Transform* t = object.transform();
  for (int i = 0; i < t->childCount(); ++i) MarkCollidersBelow(*t->GetChild(i)->gameObject());
}

BodyProxy* PhysicsBodies::BodyFor(const Collider& c) {
  Rigidbody* rb = PhysicsWorld::FindBodyFor(c);
  return rb ? PhysicsWorld::ProxyOf(*rb) : nullptr;
}

bool PhysicsBodies::HasChanges() const {
  return !dirtyColliders_.empty() || !dirtyBodies_.empty() || !leavingColliders_.empty() || !leavingBodies_.empty();
}

PhysicsBuildStats PhysicsBodies::TakeBuildStats() {
  const PhysicsBuildStats out = buildStats_;
  buildStats_ = PhysicsBuildStats{};
  return out;
}

// ---- Registration ----

void PhysicsBodies::AddCollider(Collider& c) {
  ColliderProxy*& proxy = PhysicsWorld::ProxyOf(c);
  if (proxy) return;
  // Back before the build, its Bullet object was never touched; switched on again (idle), its
  // shape is kept, and rebuilt only when the collider changed.
  ColliderProxy*& kept = PhysicsWorld::KeptOf(c);
  const bool wasIdle = kept && kept->state == ProxyState::Idle;
  std::unique_ptr<ColliderProxy> owned = TakeKept(leavingColliders_, idleColliders_, kept);
  if (owned && wasIdle) {
    owned->poseRefused = false;
  } else if (!owned) {
    owned = std::make_unique<ColliderProxy>();
    owned->collider = &c;
    owned->isMesh = CastTo<const MeshCollider>(&c) != nullptr;
  }
  // Every registration gets a new number: the collider's pairs start again, as after any
  // absence from the world.
  owned->id = nextId_++;
  ColliderProxy& p = Put(colliders_, std::move(owned));
  proxy = &p;
  MarkDirty(p);
}

void PhysicsBodies::RemoveCollider(Collider& c) {
  ColliderProxy*& proxy = PhysicsWorld::ProxyOf(c);
  ColliderProxy* p = proxy;
  if (!p) return;
  proxy = nullptr;
  std::unique_ptr<ColliderProxy> owned = TakeAt(colliders_, p->slot);
  owned->state = ProxyState::Leaving;
  PhysicsWorld::KeptOf(c) = &Put(leavingColliders_, std::move(owned));
}

void PhysicsBodies::ColliderChanged(Collider& c) {
  ColliderProxy* p = PhysicsWorld::ProxyOf(c);
  if (!p) return;
  p->built = false;  // shape, trigger flag or centre: built anew
  MarkDirty(*p);
}

void PhysicsBodies::AddBody(Rigidbody& rb) {
  BodyProxy*& proxy = PhysicsWorld::ProxyOf(rb);
  if (proxy) return;
  // Switched on again (idle), its Bullet body (and compound) are kept; it joins Bullet's world
  // anew.
  BodyProxy*& kept = PhysicsWorld::KeptOf(rb);
  const bool wasIdle = kept && kept->state == ProxyState::Idle;
  std::unique_ptr<BodyProxy> owned = TakeKept(leavingBodies_, idleBodies_, kept);
  if (owned && wasIdle) {
    owned->poseRefused = false;
  } else if (!owned) {
    const btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &placeholder_, btVector3(0.1f, 0.1f, 0.1f));
    if (spareBodies_.empty()) {
      owned = std::make_unique<BodyProxy>();
      owned->body = std::make_unique<btRigidBody>(info);
    } else {
      owned = std::move(spareBodies_.back());
      spareBodies_.pop_back();
      // A fresh proxy around the old memory: the Bullet body is built anew in place and the
      // lists keep their capacity.
      std::unique_ptr<btRigidBody> body = std::move(owned->body);
      std::vector<ColliderProxy*> colliders = std::move(owned->colliders);
      std::vector<ColliderProxy*> parts = std::move(owned->parts);
      std::vector<ColliderProxy*> riders = std::move(owned->riders);
      *owned = BodyProxy{};
      colliders.clear();
      parts.clear();
      riders.clear();
      owned->colliders = std::move(colliders);
      owned->parts = std::move(parts);
      owned->riders = std::move(riders);
      body->~btRigidBody();
      new (body.get()) btRigidBody(info);
      owned->body = std::move(body);
    }
    owned->world = &world_;
    owned->rigidbody = &rb;
    owned->body->setUserPointer(owned.get());
    owned->body->setUserIndex(kBodyObject);
  }
  BodyProxy& b = Put(bodies_, std::move(owned));
  ConfigureBody(b);
  // It starts as a body that was never here: at its transform's pose, with the velocity set
  // while it was out of the world (none after a removal), no forces and no pending moves.
  btRigidBody& body = *b.body;
  btTransform pose = btTransform::getIdentity();
  BodyPose(b, rb, pose);
  Teleport(body, pose);
  body.setLinearVelocity(ToBullet(rb.velocity()));
  body.setAngularVelocity(ToBullet(rb.angularVelocity()));
  body.clearForces();
  b.hasMovePosition = b.hasMoveRotation = b.movedByCall = false;
  b.version = rb.transform()->version();
  if (body.isInWorld()) {
    boxesStale_ = true;
    b.boxFreshIn = 0;
  }
  proxy = &b;
  MarkDirty(b, false);
  // The colliders below may now have this body as their nearest.
  MarkCollidersBelow(rb);
}

void PhysicsBodies::RemoveBody(Rigidbody& rb) {
  BodyProxy*& proxy = PhysicsWorld::ProxyOf(rb);
  BodyProxy* b = proxy;
  if (!b) return;
  proxy = nullptr;
  // Its colliders look for another owner at the build (or find this body again).
  for (ColliderProxy* p : b->colliders) MarkDirty(*p);
  std::unique_ptr<BodyProxy> owned = TakeAt(bodies_, b->slot);
  owned->state = ProxyState::Leaving;
  PhysicsWorld::KeptOf(rb) = &Put(leavingBodies_, std::move(owned));
}

// A leaving proxy of a destroyed component is freed by the build, which finds it gone.
void PhysicsBodies::ForgetCollider(Collider& c) {
  ColliderProxy*& kept = PhysicsWorld::KeptOf(c);
  if (kept && kept->state == ProxyState::Idle) TakeKept(leavingColliders_, idleColliders_, kept);
}

void PhysicsBodies::ForgetBody(Rigidbody& rb) {
  BodyProxy*& kept = PhysicsWorld::KeptOf(rb);
  if (kept && kept->state == ProxyState::Idle) TakeKept(leavingBodies_, idleBodies_, kept);
}

void PhysicsBodies::BodyChanged(Rigidbody& rb) {
  // The build compares the kind it built with the body's; nothing else is structural here.
  if (BodyProxy* b = PhysicsWorld::ProxyOf(rb)) MarkDirty(*b, false);
}

void PhysicsBodies::ConfigureBody(Rigidbody& rb) {
  if (BodyProxy* b = PhysicsWorld::ProxyOf(rb)) ConfigureBody(*b);
}

void PhysicsBodies::SetGravity(const Vec3& value) {
  gravity_ = value;
  bullet_.dynamics.setGravity(ToBullet(value));
  for (auto& body : bodies_) ConfigureBody(*body);
}

// ---- Poses ----

bool PhysicsBodies::ShapePose(ColliderProxy& p, const Collider& c, btTransform& out) {
  if (PoseOf(*c.transform(), c.center(), out)) return true;
  if (!p.poseRefused) LogWarning("Physics: \"" + c.gameObject()->name() + "\" has a pose that is not finite; its collider stays put");
  p.poseRefused = true;
  return false;
}

bool PhysicsBodies::BodyPose(BodyProxy& b, const Rigidbody& rb, btTransform& out) {
  if (PoseOf(*rb.transform(), Vec3(0.0f), out)) return true;
  if (!b.poseRefused) LogWarning("Physics: \"" + rb.gameObject()->name() + "\" has a pose that is not finite; its body stays put");
  b.poseRefused = true;
  return false;
}

btTransform PhysicsBodies::LocalPose(BodyProxy& b, ColliderProxy& p, const Rigidbody& rb, const Collider& c) {
  if (c.gameObject() == rb.gameObject()) {
    const Vec3 offset = c.center() * c.transform()->lossyScale();
    if (IsFinite(offset)) return btTransform(btQuaternion::getIdentity(), ToBullet(offset));
  }
  btTransform body;
  btTransform shape;
  if (!BodyPose(b, rb, body) || !ShapePose(p, c, shape)) return p.local;
  return body.inverse() * shape;
}

void PhysicsBodies::Teleport(btRigidBody& body, const btTransform& pose) {
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  if (!body.isStaticOrKinematicObject()) body.activate(true);
}

void PhysicsBodies::WakeNear(const btCollisionObject& object) {
  if (sleepersKnown_ && sleepers_.empty()) return;  // nothing sleeps, nothing to wake
  if (!object.getCollisionShape()) return;
  btVector3 lo;
  btVector3 hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  if (sleepersKnown_ && sleepers_.size() <= kFewSleepers) {
    // The broadphase's test would visit every box of its trees that meets this one and wake
    // the sleepers among them: the same sleepers, met through their own boxes.
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    for (btRigidBody* body : sleepers_)
      if (!body->isActive() && Intersect(static_cast<const btDbvtProxy*>(body->getBroadphaseHandle())->leaf->volume, bounds))
        body->activate(true);
    return;
  }
  WakeCallback wake;
  bullet_.broadphase.aabbTest(lo, hi, wake);
}

void PhysicsBodies::FindSleepers() {
  sleepers_.clear();
  const btAlignedObjectArray<btRigidBody*>& bodies = bullet_.dynamics.getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i];
    if (!body->isStaticOrKinematicObject() && !body->isActive() && body->getBroadphaseHandle()) sleepers_.push_back(body);
  }
  sleepersKnown_ = true;
}

// ---- Bullet's world, changed in one go ----

void PhysicsBodies::AddObject(btCollisionObject& object, int group, int mask) {
  additions_.push_back({&object, group, mask});
}

void PhysicsBodies::RemoveObject(std::unique_ptr<btCollisionObject>& object) {
  if (!object) return;
  if (object->getBroadphaseHandle()) removals_.push_back(object.get());
  else std::erase_if(additions_, [&](const Addition& a) { return a.object == object.get(); });
  removedObjects_.push_back(std::move(object));
}

void PhysicsBodies::RemoveRigidBody(btRigidBody& body) {
  if (body.getBroadphaseHandle()) removals_.push_back(&body);
  else std::erase_if(additions_, [&](const Addition& a) { return a.object == &body; });
}

void PhysicsBodies::ApplyToBullet() {
  bullet_.RemoveInBulk(removals_);
  buildStats_.removed += static_cast<int>(removals_.size());
  removals_.clear();
  removedObjects_.clear();
  for (const Addition& a : additions_) {
    if (btRigidBody* body = btRigidBody::upcast(a.object)) {
      bullet_.dynamics.addRigidBody(body, a.group, a.mask);
      // Joining, the body's box is made at its pose (its riders join with it).
      if (body->getUserIndex() == kBodyObject) static_cast<BodyProxy*>(body->getUserPointer())->boxFreshIn = boxEpoch_;
    } else {
      bullet_.dynamics.addCollisionObject(a.object, a.group, a.mask);
      if (a.group == kStaticGroup) ++staticsJoined_;
    }
  }
  buildStats_.added += static_cast<int>(additions_.size());
  additions_.clear();
}

// ---- The build ----

void PhysicsBodies::ApplyChanges() {
  if (!HasChanges()) return;
  const auto start = Clock::now();

  // Bodies that left: what rested on them wakes, their colliders look for another owner.
  for (auto& owned : leavingBodies_) {
    BodyProxy& b = *owned;
    RemoveRiders(b);
    for (ColliderProxy* p : b.colliders) {
      p->body = nullptr;
      MarkDirty(*p);
    }
    b.colliders.clear();
    b.parts.clear();
    if (b.body->isInWorld()) {
      WakeNear(*b.body);
      RemoveRigidBody(*b.body);
    }
  }
  // Colliders that left: out of their body or of the statics.
  for (auto& owned : leavingColliders_) Detach(*owned);
  // Colliders: their shape and their owner. (Only bodies are marked from here on.)
  for (ColliderProxy* p : dirtyColliders_) {
    p->dirty = false;
    if (p->state == ProxyState::Registered) BuildCollider(*p);
  }
  dirtyColliders_.clear();
  // Bodies, each once, as what it is now.
  for (BodyProxy* b : dirtyBodies_) {
    b->dirty = false;
    if (b->state == ProxyState::Registered) BuildBody(*b);
    b->rebuild = false;
  }
  dirtyBodies_.clear();
  ApplyToBullet();
  // Bullet no longer refers to anything that left.
  KeepOrFreeLeaving();
  shapes_.ReleaseRetired();
  buildStats_.milliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void PhysicsBodies::KeepOrFreeLeaving() {
  constexpr std::size_t kMostIdle = 4096;
  constexpr std::size_t kMostSpares = 1024;
  // Only switched-off components are kept: a destroyed one (or one on its way) never comes
  // back. Mesh colliders are built anew, as their mesh may change while they are off.
  for (auto& owned : leavingColliders_) {
    Collider* c = owned->collider.Get();
    if (!c) continue;
    if (owned->isMesh || engine_.IsDestroyRequested(*c) || idleColliders_.size() >= kMostIdle) {
      PhysicsWorld::KeptOf(*c) = nullptr;
      continue;
    }
    owned->dirty = false;
    owned->state = ProxyState::Idle;
    Put(idleColliders_, std::move(owned));
  }
  leavingColliders_.clear();
  for (auto& owned : leavingBodies_) {
    Rigidbody* rb = owned->rigidbody.Get();
    if (rb && !engine_.IsDestroyRequested(*rb) && idleBodies_.size() < kMostIdle) {
      owned->dirty = owned->rebuild = false;
      owned->state = ProxyState::Idle;
      Put(idleBodies_, std::move(owned));
      continue;
    }
    if (rb) PhysicsWorld::KeptOf(*rb) = nullptr;
    if (spareBodies_.size() < kMostSpares) spareBodies_.push_back(std::move(owned));
  }
  leavingBodies_.clear();
}

void PhysicsBodies::BuildCollider(ColliderProxy& p) {
  Collider* c = p.collider.Get();
  if (!c) return;
  p.version = c->transform()->version();
  const bool reshape =
      !p.built || c->isTrigger() != p.isTrigger || c->Geometry(c->transform()->lossyScale()) != p.geometry;
  BodyProxy* body = p.isMesh ? nullptr : BodyFor(*c);
  if (!reshape && body == p.body) return;  // back where it was: nothing to do in Bullet
  Detach(p);
  if (reshape) {
    shapes_.Build(p, *c);
    p.built = true;
  }
  Attach(p, body);
}

void PhysicsBodies::Detach(ColliderProxy& p) {
  if (BodyProxy* body = p.body) {
    // A riding trigger's own object goes now; the body builds its others again.
    if (p.object) {
      RemoveObject(p.object);
      std::erase(body->riders, &p);
    }
    std::erase(body->colliders, &p);
    p.body = nullptr;
    MarkDirty(*body, true);
    return;
  }
  LeaveStatics(p);
}

void PhysicsBodies::Attach(ColliderProxy& p, BodyProxy* body) {
  if (!body) {
    MakeStatic(p);
    return;
  }
  p.body = body;
  auto at = std::lower_bound(body->colliders.begin(), body->colliders.end(), &p,
                             [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
  body->colliders.insert(at, &p);
  MarkDirty(*body, true);
}

void PhysicsBodies::LeaveStatics(ColliderProxy& p) {
  if (p.staticSlot != SIZE_MAX) {
    ColliderProxy* last = statics_.back();
    statics_[p.staticSlot] = last;
    last->staticSlot = p.staticSlot;
    statics_.pop_back();
    p.staticSlot = SIZE_MAX;
  }
  if (p.object) {
    // A trigger held nothing up: the bodies near one that leaves sleep on.
    if (!p.isTrigger) WakeNear(*p.object);
    RemoveObject(p.object);
  }
}

void PhysicsBodies::MakeStatic(ColliderProxy& p) {
  p.body = nullptr;
  p.staticSlot = statics_.size();
  statics_.push_back(&p);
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
  object->forceActivationState(ISLAND_SLEEPING);
  AddObject(*object, kStaticGroup, kDynamicGroup | kKinematicGroup);
  p.object = std::move(object);
  WakeNear(*p.object);
}

void PhysicsBodies::RemoveRiders(BodyProxy& b) {
  for (ColliderProxy* rider : b.riders) RemoveObject(rider->object);
  b.riders.clear();
}

void PhysicsBodies::BuildBody(BodyProxy& b) {
  Rigidbody* rb = b.rigidbody.Get();
  if (!rb) return;
  btRigidBody& body = *b.body;
  const bool kinematic = rb->isKinematic();
  const bool inWorld = body.isInWorld();
  // Back with the same parts and kind (a pooled object re-activated): Bullet keeps it as it is.
  if (inWorld && !b.rebuild && b.builtKinematic == kinematic) {
    ConfigureBody(b);
    return;
  }
  if (inWorld) RemoveRigidBody(body);
  RemoveRiders(b);
  body.setCollisionShape(&placeholder_);
  b.parts.clear();
  Transform* t = rb->transform();
  if (!inWorld && t->version() != b.version) {
    // Moved since it was registered: it joins where its transform is now.
    btTransform pose;
    if (BodyPose(b, *rb, pose)) Teleport(body, pose);
    b.version = t->version();
  }

  std::vector<ColliderProxy*>& solids = solids_;
  std::vector<ColliderProxy*>& triggers = triggers_;
  solids.clear();
  triggers.clear();
  for (ColliderProxy* p : b.colliders) {
    if (!p->shape) continue;
    (p->isTrigger ? triggers : solids).push_back(p);
  }
  b.triggerOnly = solids.empty() && !triggers.empty();
  b.parts.assign(solids.empty() ? triggers.begin() : solids.begin(), solids.empty() ? triggers.end() : solids.end());
  if (!solids.empty()) b.riders.assign(triggers.begin(), triggers.end());
  for (ColliderProxy* p : b.colliders)
    if (Collider* c = p->collider.Get()) p->local = LocalPose(b, *p, *rb, *c);

  shapes_.ShapeBody(b);
  ConfigureBody(b);
  // The filter is set once, as the body's final kind.
  AddObject(body, kinematic ? kKinematicGroup : kDynamicGroup, b.parts.empty() ? 0 : kAllGroups);
  b.builtKinematic = kinematic;
  for (ColliderProxy* rider : b.riders) MakeRider(b, *rider);
}

void PhysicsBodies::MakeRider(BodyProxy& b, ColliderProxy& rider) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(rider.shape.get());
  object->setWorldTransform(b.body->getWorldTransform() * rider.local);
  object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  object->setUserPointer(&rider);
  object->setUserIndex(kColliderObject);
  object->setIgnoreCollisionCheck(b.body.get(), true);
  for (ColliderProxy* other : b.riders)
    if (other != &rider && other->object) object->setIgnoreCollisionCheck(other->object.get(), true);
  object->forceActivationState(DISABLE_DEACTIVATION);
  AddObject(*object, kKinematicGroup, kAllGroups);
  rider.object = std::move(object);
}

void PhysicsBodies::ConfigureBody(BodyProxy& b) {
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
  body.setGravity(rb->useGravity() && !rb->isKinematic() ? ToBullet(gravity_) : btVector3(0, 0, 0));
  // Sleep only when nearly still: Bullet's own thresholds would freeze slow bodies.
  body.setSleepingThresholds(0.1f, 0.1f);
  if (rb->isKinematic()) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
}

// ---- Before the step ----

void PhysicsBodies::Sync() {
  ApplyChanges();
  // Only statics whose transform changed are touched; the others cost one comparison.
  movedStatics_.clear();
  for (ColliderProxy* p : statics_) {
    const Collider* c = p->collider.Get();
    if (c && c->transform()->version() != p->version) movedStatics_.push_back(p);
  }
  // Moving statics only wakes sleepers (in any order, the same ones): they are looked for once.
  if (!movedStatics_.empty()) FindSleepers();
  for (ColliderProxy* p : movedStatics_) SyncStatic(*p);
  sleepersKnown_ = false;
  for (auto& b : bodies_) SyncBody(*b);
  // What the transforms changed: a collider re-parented, rescaled or moved inside its body.
  ApplyChanges();
}

void PhysicsBodies::SyncForQuery() {
  Sync();
  if (!boxesStale_) return;
  // Only bodies and the triggers riding them move between steps: a static collider's box is
  // set whenever it moves (SyncStatic), so the many static triggers of a level are skipped,
  // and so is a body that joined Bullet's world since the step and has not moved since (its
  // box was made as it joined: a burst of new cubes costs one box each).
  for (auto& owned : bodies_) {
    BodyProxy& b = *owned;
    if (b.boxFreshIn == boxEpoch_) continue;
    if (b.body->getBroadphaseHandle()) bullet_.dynamics.updateSingleAabb(b.body.get());
    for (ColliderProxy* rider : b.riders)
      if (rider->object && rider->object->getBroadphaseHandle()) bullet_.dynamics.updateSingleAabb(rider->object.get());
  }
  boxesStale_ = false;
}

void PhysicsBodies::SyncStatic(ColliderProxy& p) {
  Collider* c = p.collider.Get();
  if (!c) return;
  p.version = c->transform()->version();
  if ((!p.isMesh && BodyFor(*c)) || c->Geometry(c->transform()->lossyScale()) != p.geometry) {
    MarkDirty(p);
    return;
  }
  if (!p.object) return;
  btTransform pose;
  if (!ShapePose(p, *c, pose)) return;
  WakeNear(*p.object);
  p.object->setWorldTransform(pose);
  bullet_.dynamics.updateSingleAabb(p.object.get());
  WakeNear(*p.object);
}

void PhysicsBodies::SyncBody(BodyProxy& b) {
  Rigidbody* rb = b.rigidbody.Get();
  if (!rb) return;
  btRigidBody& body = *b.body;

  // Colliders whose own transform changed: moved within the body, rescaled or re-parented.
  for (ColliderProxy* p : b.colliders) {
    Collider* c = p->collider.Get();
    if (!c) continue;
    const std::uint64_t version = c->transform()->version();
    if (version == p->version) continue;
    p->version = version;
    if (BodyFor(*c) != &b || c->Geometry(c->transform()->lossyScale()) != p->geometry) {
      MarkDirty(*p);
    } else if (c->gameObject() != rb->gameObject() && !NearlyEqual(LocalPose(b, *p, *rb, *c), p->local)) {
      MarkDirty(b, true);
    }
  }

  Transform* t = rb->transform();
  b.movedByCall = false;
  if (b.hasMovePosition || b.hasMoveRotation) {
    btTransform pose = body.getWorldTransform();
    if (b.hasMovePosition) pose.setOrigin(ToBullet(b.movePosition));
    if (b.hasMoveRotation) pose.setRotation(ToBullet(b.moveRotation));
    b.hasMovePosition = b.hasMoveRotation = false;
    b.movedByCall = true;
    boxesStale_ = true;
    b.boxFreshIn = 0;
    if (rb->isKinematic()) body.setWorldTransform(pose);
    else Teleport(body, pose);
  } else if (t->version() != b.version) {
    btTransform pose;
    if (BodyPose(b, *rb, pose)) {
      // A kinematic body keeps its last pose for the interpolation, so Bullet derives its
      // velocity from the move.
      if (rb->isKinematic()) body.setWorldTransform(pose);
      else Teleport(body, pose);
      boxesStale_ = true;
      b.boxFreshIn = 0;
    }
  }
  b.version = t->version();
  for (ColliderProxy* rider : b.riders)
    if (rider->object) rider->object->setWorldTransform(body.getWorldTransform() * rider->local);
  b.velocityBefore = body.getLinearVelocity();
  b.activeBefore = body.isActive();
}

// ---- After the step ----

void PhysicsBodies::TidyStatics() {
  // So many joined at once that the tree is worth rebuilding (a level's blocks are hundreds).
  constexpr int kManyStatics = 64;
  // Bullet's default pairs up to 128 leaves at a time by trying every pair, which costs a
  // level's tree tens of milliseconds; splitting down to 8 builds as good a tree in a fraction.
  constexpr int kLeavesPairedAtOnce = 8;
  if (tidyIn_ > 0 && --tidyIn_ == 0) bullet_.broadphase.m_sets[1].optimizeTopDown(kLeavesPairedAtOnce);
  if (tidyIn_ == 0 && staticsJoined_ >= kManyStatics) {
    // New objects reach the tree of resting objects within the broadphase's stages (steps).
    tidyIn_ = btDbvtBroadphase::STAGECOUNT;
    staticsJoined_ = 0;
  }
}

void PhysicsBodies::WriteBack() {
  for (auto& owned : bodies_) {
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

}  // namespace platform
