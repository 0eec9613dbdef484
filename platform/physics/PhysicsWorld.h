#pragma once
// The physics of one engine: a Bullet world stepped once per fixed step, and the contact
// events of each step.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Types.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Engine;
class MeshCollider;
class Rigidbody;
struct BodyProxy;
struct ColliderProxy;
struct MeshData;

/// Figures of the last physics step, for benchmarks and diagnostics. Milliseconds of wall
/// time; counts of that step.
struct PhysicsStepStats {
  double syncMs = 0.0;      ///< the step's sync: building pending changes (`buildMs`) and bringing moved transforms into the world
  double buildMs = 0.0;     ///< building the colliders and bodies added, changed or removed since the previous step (a query in between may have done part of it)
  double simulateMs = 0.0;  ///< the Bullet step and writing poses back to transforms
  double contactsMs = 0.0;  ///< collecting touching pairs and comparing them with the last step
  double dispatchMs = 0.0;  ///< calling OnTriggerEnter / OnCollisionEnter
  int objectsAdded = 0;     ///< collision objects put into Bullet's world by those builds
  int objectsRemoved = 0;   ///< collision objects taken out of it by those builds
  int bodies = 0;           ///< rigidbodies in the world
  int colliders = 0;        ///< colliders in the world
  int touchingPairs = 0;    ///< collider pairs touching after the step
  int enterEvents = 0;      ///< pairs that started touching in the step
};

/// The engine's physics: a Bullet world with gravity (0, -9.81, 0), stepped exactly once per
/// fixed step by `Time::fixedDeltaTime()` (0.02 s), without sub-steps, in `OnFixedStep`
/// (after the components' FixedUpdate). Each step first syncs: pending changes are built (see
/// below), then static colliders whose transform changed, kinematic bodies and teleported
/// dynamic bodies are brought to their transforms. After the Bullet step, dynamic bodies
/// write their pose to their transforms, then contact events go out.
///
/// Changes to what the world holds are batched. A collider or rigidbody that is enabled,
/// disabled, instantiated or destroyed, a collider whose shape, size, trigger flag or centre
/// changes and a body switched between dynamic and kinematic are only marked; the next build
/// makes each marked one once, as what it is by then, and takes out what was removed. A
/// template with a collider and a rigidbody therefore joins Bullet's world once, as one
/// dynamic body, and an object deactivated and re-activated between two steps (a pooled
/// object) leaves Bullet's world untouched. The build runs at the start of every step and
/// before every query (`Raycast`, `OverlapSphere`) and `SyncTransforms`, so a query always
/// sees each collider registered so far where its transform is now; nothing else reads the
/// world in between. Until its build a new rigidbody already takes its settings, velocities,
/// forces and moves (they act from the next step); `AddTorque` and `Sleep` build first,
/// because they need the rotational inertia and the activation that the build sets. Settings
/// (mass, drag, gravity, constraints) act at once.
///
/// Contacts are a comparison of steps. After each step every pair of colliders that touches
/// (a pair with a trigger: that overlaps; a solid pair counts from a gap of about 2% of the
/// smaller shape's size) is collected; each pair that did not touch after the previous step
/// produces one enter event to both sides. A pair that parts and touches again reports again,
/// and so does a pair whose collider left the world and came back (a collider gets a new
/// registration number each time it joins). Pairs go out in the order of their colliders'
/// registration numbers (lower number first, and the lower side is called first). Only pairs
/// with a Rigidbody on at least one side exist (dynamic or kinematic; a kinematic body meets
/// static colliders and other kinematic bodies too). A pair with a trigger calls
/// `OnTriggerEnter(other)`, otherwise `OnCollisionEnter(collision)`; each side is called on
/// every active and enabled component of its collider's object and, for a collider on a child
/// of its rigidbody's object, then on the components of that object. Before every single call
/// both colliders are checked again: once either is destroyed or disabled, or its object is
/// inactive, the pair gets no further calls (a `Destroy` requested during the calls counts at
/// once). Colliders added during the calls take part from the next step. Two colliders of one
/// body never pair. A body that leaves the world wakes the sleeping bodies around it.
class PhysicsWorld final : public EngineSystem {
 public:
  /// An empty world for `engine`; use `Of` rather than adding one by hand.
  explicit PhysicsWorld(Engine& engine);
  /// Frees the Bullet world; components still registered are let go.
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world of `engine`, added on first use.
  static PhysicsWorld& Of(Engine& engine);

  /// Gravity, world units per second squared (default (0, -9.81, 0)).
  Vec3 gravity() const;
  /// Sets gravity for every body that uses it; wakes sleeping bodies.
  void SetGravity(const Vec3& value);

  /// The first collider a ray from `origin` along `direction` (any length but zero) meets
  /// within `maxDistance` world units. Rays that start inside a shape do not hit it.
  /// Triggers are hit unless `hitTriggers` is false. False (and `hit` reset) for no hit or
  /// a bad ray.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               bool hitTriggers = true);
  /// Every collider overlapping the sphere at `center` with `radius` world units, in order of
  /// registration. Triggers are included unless `includeTriggers` is false.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, bool includeTriggers = true);

  /// Brings the world up to date now: builds pending changes, then moves static colliders,
  /// kinematic bodies and teleported bodies to their transforms. Runs before every step and
  /// every query on its own.
  void SyncTransforms();
  /// Builds pending changes now (only those; transforms are left for the sync). Runs before
  /// every step and every query on its own.
  void ApplyChanges();
  /// True when changes wait for the next build.
  bool hasPendingChanges() const;

  /// Figures of the last step.
  const PhysicsStepStats& lastStep() const;
  /// Wall time of the builds made since the last step took its figures (by queries or
  /// `ApplyChanges`), which the next step will count in its `buildMs`; milliseconds.
  double pendingBuildMs() const;
  /// Rigidbodies and colliders in the world now.
  int bodyCount() const;
  int colliderCount() const;
  /// Colliders and bodies switched off (not destroyed) whose shapes and Bullet bodies the
  /// world keeps for their return.
  int idleCount() const;

  /// Runs the physics step and its contact events.
  void OnFixedStep() override;

 private:
  struct Impl;

  friend class Collider;
  friend class Rigidbody;
  friend class BulletShapes;
  friend class PhysicsBodies;
  friend class PhysicsContacts;

  // Registration, called from the components' OnEnable / OnDisable and setters; each marks
  // what it touches for the next build.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RebuildCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  // The component is destroyed.
  void ForgetCollider(Collider& collider);
  void ForgetBody(Rigidbody& body);
  void RebuildBody(Rigidbody& body);
  void ConfigureBody(Rigidbody& body);
  /// The nearest registered rigidbody on the collider's object or above it (none for a mesh).
  static Rigidbody* FindBodyFor(const Collider& collider);
  // The world's handles inside the components.
  static ColliderProxy*& ProxyOf(Collider& collider);
  static BodyProxy*& ProxyOf(Rigidbody& body);
  static ColliderProxy*& KeptOf(Collider& collider);
  static BodyProxy*& KeptOf(Rigidbody& body);
  static const std::shared_ptr<const MeshData>& MeshOf(const MeshCollider& collider);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
