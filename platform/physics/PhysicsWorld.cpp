/*
 * Connects the engine and the physics components to the bodies, contacts and queries that share
 * one Bullet world. Component calls are forwarded to `PhysicsBodies`, which marks or applies them,
 * while ray and sphere calls go to `PhysicsQueries`. `OnFixedStep` sets the order of a step:
 * transforms into Bullet, one simulation step, poses back to the transforms, touching pairs
 * collected, and only then the hooks called. Each stage is timed, and the figures are published
 * together at the end.
 */
#include "platform/physics/PhysicsWorld.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Text.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBodies.h"
#include "platform/physics/PhysicsContacts.h"
#include "platform/physics/PhysicsQueries.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// The duration counts in doubles, so a stage of 250 microseconds reads 0.25 instead of being cut
// to 0.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Members in the order they depend on each other: Bullet's world first, freed last.
struct PhysicsWorld::Impl {
  // `bodies`, `contacts` and `queries` keep references into `bullet`, so it has to be constructed
  // before them. Destruction runs in reverse, which leaves Bullet's world alive while `bodies`
  // takes its objects out of it.
  Impl(PhysicsWorld& world, Engine& engine)
      : bodies(world, engine, bullet), contacts(engine, bullet.dispatcher), queries(bullet, bodies) {}

  BulletWorld bullet;
  PhysicsBodies bodies;
  PhysicsContacts contacts;
  PhysicsQueries queries;
  PhysicsStepStats stats;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this, engine)) {}

// Defaulted here rather than in the header because `unique_ptr` needs the complete `Impl` to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) return *world;
  return engine.AddSystem<PhysicsWorld>(engine);
}

// These accessors return the component's own pointer by reference, so a caller can set the handle
// as well as read it.
ColliderProxy*& PhysicsWorld::ProxyOf(Collider& collider) { return collider.proxy_; }
BodyProxy*& PhysicsWorld::ProxyOf(Rigidbody& body) { return body.proxy_; }
ColliderProxy*& PhysicsWorld::KeptOf(Collider& collider) { return collider.kept_; }
BodyProxy*& PhysicsWorld::KeptOf(Rigidbody& body) { return body.kept_; }
const std::shared_ptr<const MeshData>& PhysicsWorld::MeshOf(const MeshCollider& collider) { return collider.mesh_; }

// Walks from the collider's own object towards the root. A rigidbody without a proxy is passed
// over and the walk goes on, so a collider below an unregistered body can still belong to a
// registered one higher up.
Rigidbody* PhysicsWorld::FindBodyFor(const Collider& collider) {
  if (CastTo<const MeshCollider>(&collider)) return nullptr;
  for (const Transform* t = collider.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->proxy_) return rb;
  return nullptr;
}

Vec3 PhysicsWorld::gravity() const { return impl_->bodies.gravity(); }

void PhysicsWorld::SetGravity(const Vec3& value) {
  if (!IsFinite(value)) {
    LogWarning("Physics: gravity must be finite; keeping " + FormatVec3(impl_->bodies.gravity()));
    return;
  }
  impl_->bodies.SetGravity(value);
}

void PhysicsWorld::AddCollider(Collider& collider) { impl_->bodies.AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { impl_->bodies.RemoveCollider(collider); }
void PhysicsWorld::RebuildCollider(Collider& collider) { impl_->bodies.ColliderChanged(collider); }
void PhysicsWorld::AddBody(Rigidbody& body) { impl_->bodies.AddBody(body); }
void PhysicsWorld::RemoveBody(Rigidbody& body) { impl_->bodies.RemoveBody(body); }
void PhysicsWorld::ForgetCollider(Collider& collider) { impl_->bodies.ForgetCollider(collider); }
void PhysicsWorld::ForgetBody(Rigidbody& body) { impl_->bodies.ForgetBody(body); }
void PhysicsWorld::RebuildBody(Rigidbody& body) { impl_->bodies.BodyChanged(body); }
void PhysicsWorld::ConfigureBody(Rigidbody& body) { impl_->bodies.ConfigureBody(body); }
void PhysicsWorld::ApplyChanges() { impl_->bodies.ApplyChanges(); }

void PhysicsWorld::SyncTransforms() { impl_->bodies.Sync(); }
bool PhysicsWorld::hasPendingChanges() const { return impl_->bodies.HasChanges(); }

const PhysicsStepStats& PhysicsWorld::lastStep() const { return impl_->stats; }
double PhysicsWorld::pendingBuildMs() const { return impl_->bodies.pendingBuildStats().milliseconds; }
int PhysicsWorld::bodyCount() const { return impl_->bodies.bodyCount(); }
int PhysicsWorld::colliderCount() const { return impl_->bodies.colliderCount(); }
int PhysicsWorld::idleCount() const { return impl_->bodies.idleCount(); }

void PhysicsWorld::OnFixedStep() {
  Impl& w = *impl_;
  PhysicsStepStats stats;
  auto start = Clock::now();
  w.bodies.Sync();
  stats.syncMs = MillisecondsSince(start);
  // Taken after the sync so that its build is included, along with builds made by queries since
  // the last step. `buildMs` can therefore exceed `syncMs`: 2 ms built by a query plus 0.5 ms in a
  // 1 ms sync gives 2.5 against 1.
  const PhysicsBuildStats build = w.bodies.TakeBuildStats();
  stats.buildMs = build.milliseconds;
  stats.objectsAdded = build.added;
  stats.objectsRemoved = build.removed;

  start = Clock::now();
  const float dt = engine_.clock().fixedDeltaTime;
  // With 0 as the sub-step limit Bullet advances once by exactly `dt`, without accumulating or
  // interpolating time.
  if (dt > 0.0f) w.bullet.dynamics.stepSimulation(dt, 0, dt);
  w.bodies.WriteBack();
  w.bodies.TidyStatics();
  // Has to follow the simulation and precede the hooks, so that a query made inside a hook
  // refreshes the boxes first.
  w.bodies.MarkBoxesStale();
  stats.simulateMs = MillisecondsSince(start);

  start = Clock::now();
  w.contacts.Collect();
  stats.contactsMs = MillisecondsSince(start);
  stats.touchingPairs = w.contacts.touchingPairs();

  start = Clock::now();
  stats.enterEvents = w.contacts.Dispatch();
  stats.dispatchMs = MillisecondsSince(start);
  stats.bodies = bodyCount();
  stats.colliders = colliderCount();
  // Published last: a hook that reads `lastStep` during the dispatch still gets the previous
  // step's figures.
  w.stats = stats;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
  return impl_->queries.Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, bool includeTriggers) {
  return impl_->queries.OverlapSphere(center, radius, includeTriggers);
}

}  // namespace platform
