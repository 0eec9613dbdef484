#pragma once
// Inside the physics facility only (it includes Bullet; game code never sees it): the Bullet
// objects that stand for registered colliders and rigidbodies, and conversions.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/MeshData.h"
#include "platform/math/Types.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class PhysicsWorld;
struct BodyProxy;

/// Which list of the world owns a proxy. A removed proxy is `Leaving` until the next build,
/// which frees it, or keeps it `Idle` for a component that was only switched off; either
/// comes back `Registered` when its component is added again.
enum class ProxyState { Registered, Leaving, Idle };

inline btVector3 ToBullet(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Bullet's per-axis factors for a body's frozen axes: 0 where frozen, 1 where free.
inline btVector3 LinearFactor(RigidbodyConstraints c) {
  return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
inline btVector3 AngularFactor(RigidbodyConstraints c) {
  return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Broadphase groups: static colliders meet only bodies; bodies and the triggers riding on
// them meet everything, kinematic against static included (Bullet's defaults would drop
// those pairs).
constexpr int kDynamicGroup = 1;
constexpr int kKinematicGroup = 2;
constexpr int kStaticGroup = 4;
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kStaticGroup;

// Tags in btCollisionObject::userIndex telling what the user pointer is.
constexpr int kBodyObject = 1;      // user pointer: BodyProxy
constexpr int kColliderObject = 2;  // user pointer: ColliderProxy (static collider or riding trigger)

/// A registered collider: its Bullet shape and, when it is static or a trigger riding on a
/// body with solid colliders, its own collision object. Between a change and the next build
/// (`dirty`) the Bullet side still shows the collider as it was built last.
struct ColliderProxy {
  Ref<Collider> collider;
  std::uint32_t id = 0;             // registration number, orders contact pairs
  std::size_t slot = 0;             // index in the list that owns it (registered, leaving or idle)
  std::size_t staticSlot = SIZE_MAX;  // index in the world's static list, or SIZE_MAX
  bool isTrigger = false;
  bool isMesh = false;
  bool built = false;    // the shape has been built at least once
  bool dirty = false;    // listed for the next build: shape, owner or registration changed
  ProxyState state = ProxyState::Registered;
  ColliderGeometry geometry;        // what `shape` was built from
  std::unique_ptr<btCollisionShape> shape;  // null: collides with nothing (an empty mesh)
  std::uint64_t shapeSerial = 0;    // which build made `shape`: never the same for two shapes
  // The mesh behind a mesh shape, kept alive because Bullet reads it in place.
  std::shared_ptr<const MeshData> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btBvhTriangleMeshShape> meshShape;

  BodyProxy* body = nullptr;                   // the body it belongs to, or null when static
  std::unique_ptr<btCollisionObject> object;  // static collider or riding trigger
  btTransform local = btTransform::getIdentity();  // pose in the body's frame
  std::uint64_t version = 0;                   // transform version last brought into the world
  bool poseRefused = false;                    // a pose that is not finite was logged
};

/// A registered rigidbody and its Bullet body. The Bullet body exists from registration on
/// (velocities, forces and mass act on it at once) but joins Bullet's world at the next build.
struct BodyProxy {
  PhysicsWorld* world = nullptr;
  Ref<Rigidbody> rigidbody;
  std::size_t slot = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // when the body's shape has several parts or an offset
  // What `compound` was made of, child by child: the part's shape serial and its pose.
  struct CompoundChild {
    std::uint64_t shapeSerial;
    btTransform local;
  };
  std::vector<CompoundChild> compoundChildren;
  std::vector<ColliderProxy*> colliders;      // every collider that belongs to it, by registration
  std::vector<ColliderProxy*> parts;          // the colliders in the body's shape, in child order
  std::vector<ColliderProxy*> riders;         // triggers with their own object, following the body
  bool compoundParts = false;
  bool triggerOnly = false;  // the body's shape is made of triggers: it pushes nothing
  bool dirty = false;    // listed for the next build
  bool rebuild = false;  // its shape, parts or kind changed: Bullet must take it out and in again
  ProxyState state = ProxyState::Registered;
  bool builtKinematic = false;  // the kind it joined Bullet's world as
  std::uint64_t version = 0;  // transform version last brought into or written from the world
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  bool movedByCall = false;  // MovePosition/MoveRotation applied for this step
  bool activeBefore = false;
  Vec3 movePosition{0.0f};
  Quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  btVector3 velocityBefore{0, 0, 0};
  bool poseRefused = false;
  std::uint64_t boxFreshIn = 0;  // the step count at which Bullet made its box as it joined; 0 once moved

  /// The collider behind compound child `index` of the body's shape, or null.
  ColliderProxy* Part(int index) const {
    if (parts.empty()) return nullptr;
    if (!compoundParts) return parts.front();
    return index >= 0 && static_cast<std::size_t>(index) < parts.size() ? parts[static_cast<std::size_t>(index)] : nullptr;
  }
};

/// The collider behind a collision object and a child or triangle index, or null.
inline ColliderProxy* ColliderOf(const btCollisionObject* object, int index) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kBodyObject) return static_cast<BodyProxy*>(object->getUserPointer())->Part(index);
  if (object->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(object->getUserPointer());
  return nullptr;
}

}  // namespace platform
