#pragma once
// Inside the physics facility only: the colliders and rigidbodies registered with one physics
// world, and how they are built into Bullet's world and kept at their transforms. Their Bullet
// shapes are made by BulletShapes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Types.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/BulletWorld.h"

namespace platform {

class Collider;
class Engine;
class GameObject;
class PhysicsWorld;
class Rigidbody;

/// What the builds since the last step did, for the step's figures.
struct PhysicsBuildStats {
  double milliseconds = 0.0;  ///< wall time spent building
  int added = 0;              ///< collision objects put into Bullet's world
  int removed = 0;            ///< collision objects taken out of it
};

/// The registered colliders and bodies of one world.
///
/// Structural changes are batched. Registering, removing, re-shaping or re-parenting a
/// collider, and registering, removing or switching a body between dynamic and kinematic,
/// only mark the proxies concerned; `ApplyChanges` then builds each marked one once, as what
/// it finally is: a collider and a rigidbody that join in one frame go into Bullet's world
/// once, as one dynamic body, and a component removed and registered again before the build
/// keeps its Bullet object untouched. Removals are applied by the same build. Settings that
/// do not change what Bullet's world holds (mass, drag, gravity, constraints) act at once.
class PhysicsBodies {
 public:
  /// The bodies of `world` (the owner their components call back), in `bullet`.
  PhysicsBodies(PhysicsWorld& world, Engine& engine, BulletWorld& bullet);
  /// Takes every object out of Bullet's world; components still registered are let go.
  ~PhysicsBodies();
  PhysicsBodies(const PhysicsBodies&) = delete;
  PhysicsBodies& operator=(const PhysicsBodies&) = delete;

  // ---- Registration, from the components' OnEnable / OnDisable and setters ----

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// The collider's shape, trigger flag or centre changed.
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  /// The body changed kind (dynamic or kinematic) or its fields were set as a whole.
  void BodyChanged(Rigidbody& body);
  /// Applies the body's settings (mass, drag, gravity, constraints) to its Bullet body now.
  void ConfigureBody(Rigidbody& body);
  /// The component is destroyed: what was kept for it while it was switched off goes.
  void ForgetCollider(Collider& collider);
  void ForgetBody(Rigidbody& body);

  /// Gravity for every body that uses it, world units per second squared; wakes sleepers.
  void SetGravity(const Vec3& value);
  Vec3 gravity() const { return gravity_; }

  // ---- Keeping Bullet's world up to date ----

  /// True when something waits for the next build.
  bool HasChanges() const;
  /// Builds every marked collider and body as what it is now, and frees what was removed.
  void ApplyChanges();
  /// Builds pending changes, then brings moved static colliders, kinematic bodies, teleported
  /// dynamic bodies and colliders moved inside their body to their transforms. Before a step.
  void Sync();
  /// `Sync`, and the boxes of moved objects refreshed, so a query sees the world as it is.
  void SyncForQuery();
  /// After a step: dynamic bodies write their pose to their transforms.
  void WriteBack();
  /// After a step: two steps after many static colliders joined (a level's triggers), when
  /// Bullet has filed them all into its tree of resting objects one by one, that tree is
  /// rebuilt from the top, so boxes tested beside the track and bodies joining it meet few of
  /// its nodes.
  void TidyStatics();
  /// Bullet moved objects without refreshing boxes that queries read.
  void MarkBoxesStale() {
    boxesStale_ = true;
    ++boxEpoch_;
  }

  /// The figures gathered since the last call, which starts them again.
  PhysicsBuildStats TakeBuildStats();
  /// The figures gathered since the last `TakeBuildStats`, left as they are.
  const PhysicsBuildStats& pendingBuildStats() const { return buildStats_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int idleCount() const { return static_cast<int>(idleColliders_.size() + idleBodies_.size()); }

 private:
  float dt() const;

  // Marking.
  void MarkDirty(ColliderProxy& p);
  void MarkDirty(BodyProxy& b, bool rebuild);
  void MarkCollidersBelow(Rigidbody& rb);
  void MarkCollidersBelow(const GameObject& object);
  static BodyProxy* BodyFor(const Collider& c);

  // Poses.
  bool ShapePose(ColliderProxy& p, const Collider& c, btTransform& out);
  bool BodyPose(BodyProxy& b, const Rigidbody& rb, btTransform& out);
  btTransform LocalPose(BodyProxy& b, ColliderProxy& p, const Rigidbody& rb, const Collider& c);
  static void Teleport(btRigidBody& body, const btTransform& pose);
  void WakeNear(const btCollisionObject& object);
  void FindSleepers();

  // Building.
  void BuildCollider(ColliderProxy& p);
  void Detach(ColliderProxy& p);
  void Attach(ColliderProxy& p, BodyProxy* body);
  void MakeStatic(ColliderProxy& p);
  void LeaveStatics(ColliderProxy& p);
  void BuildBody(BodyProxy& b);
  void KeepOrFreeLeaving();
  void MakeRider(BodyProxy& b, ColliderProxy& rider);
  void RemoveRiders(BodyProxy& b);
  void ConfigureBody(BodyProxy& b);
  // Bullet's world changes at the end of the build, all removals in one sweep first.
  void AddObject(btCollisionObject& object, int group, int mask);
  void RemoveObject(std::unique_ptr<btCollisionObject>& object);
  void RemoveRigidBody(btRigidBody& body);
  void ApplyToBullet();

  // Before the step.
  void SyncStatic(ColliderProxy& p);
  void SyncBody(BodyProxy& b);

  PhysicsWorld& world_;
  Engine& engine_;
  BulletWorld& bullet_;
  // The shape of a body without colliders: it takes part in nothing (its mask is empty).
  btSphereShape placeholder_{0.5f};
  Vec3 gravity_{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // registered
  std::vector<ColliderProxy*> statics_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;  // registered
  std::uint32_t nextId_ = 1;

  // Waiting for the next build.
  std::vector<ColliderProxy*> dirtyColliders_;
  std::vector<BodyProxy*> dirtyBodies_;
  // Proxies out of the world are found again through their component (PhysicsWorld::KeptOf),
  // so a component registered again gets its own back.
  std::vector<std::unique_ptr<ColliderProxy>> leavingColliders_;
  std::vector<std::unique_ptr<BodyProxy>> leavingBodies_;
  // Bodies that left, kept for new ones: a burst of cubes after a burst was destroyed
  // allocates no Bullet bodies.
  std::vector<std::unique_ptr<BodyProxy>> spareBodies_;
  // Components switched off but not destroyed (their object deactivated: a pooled object
  // parked) keep their proxies out of Bullet's world, with their shapes, Bullet body and
  // compound, so switching them on again builds only what changed meanwhile.
  std::vector<std::unique_ptr<ColliderProxy>> idleColliders_;
  std::vector<std::unique_ptr<BodyProxy>> idleBodies_;
  // The shapes of the proxies; what a build replaces is kept there until Bullet lets it go.
  BulletShapes shapes_;
  // What the build will change in Bullet's world; objects taken out are kept until then.
  struct Addition {
    btCollisionObject* object;
    int group;
    int mask;
  };
  std::vector<Addition> additions_;
  std::vector<btCollisionObject*> removals_;
  std::vector<std::unique_ptr<btCollisionObject>> removedObjects_;

  std::vector<ColliderProxy*> movedStatics_;
  // While the moved statics are brought to their transforms: the sleeping dynamic bodies in
  // Bullet's world (only `WakeNear` changes them meanwhile, and only by waking). Up to
  // `kFewSleepers` are tested one by one in place of a walk of the broadphase's trees.
  static constexpr std::size_t kFewSleepers = 48;
  std::vector<btRigidBody*> sleepers_;
  bool sleepersKnown_ = false;
  std::vector<ColliderProxy*> solids_;
  std::vector<ColliderProxy*> triggers_;
  PhysicsBuildStats buildStats_;
  // Bullet refreshes the boxes of moving objects only at the start of a step; queries between
  // steps refresh them first when something moved since.
  bool boxesStale_ = false;
  // Static objects that joined since the tree of resting objects was last rebuilt, and the
  // steps until it is rebuilt (0: none planned).
  int staticsJoined_ = 0;
  int tidyIn_ = 0;
  // Counts the steps, so a body can tell its box was made since the last one (`boxFreshIn`).
  std::uint64_t boxEpoch_ = 1;
};

}  // namespace platform
