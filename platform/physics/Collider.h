#pragma once
// The base of every collider: the shape a physics world gives an object.

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"
#include "platform/math/Bounds.h"

namespace platform {

class Rigidbody;
struct ColliderProxy;

/// The largest size, radius or height a collider states, local units: beyond it the physics
/// world's precision is gone.
inline constexpr double kMaxColliderSize = 10000.0;

/// The size of a collider's shape once its object's scale is applied, in world units; what
/// the physics world builds its shape from.
struct ColliderGeometry {
  /// The kind of shape; which of the values below apply.
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;   ///< the kind of shape
  Vec3 halfExtents{0.5f};  ///< Box: half the size along the object's axes, world units
  float radius = 0.5f;     ///< Sphere, Capsule: world units
  float height = 2.0f;     ///< Capsule: end to end, caps included, world units
  int direction = 1;       ///< Capsule: the object's axis it lies along (0 = x, 1 = y, 2 = z)
  Vec3 scale{1.0f};        ///< Mesh: the scale applied to the mesh's vertices
  Vec3 meshMin{0.0f};      ///< Mesh: corner of the mesh's local bounding box, unscaled
  Vec3 meshMax{0.0f};      ///< Mesh: the opposite corner
  std::uint64_t meshRevision = 0;  ///< Mesh: changes whenever the mesh is replaced

  friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

/// A shape for the physics world. A collider on an object that has an enabled Rigidbody on
/// it or on an ancestor belongs to the nearest such body and moves with it; otherwise it is
/// static: it stays where its transform puts it and is moved only when that transform
/// changes. A trigger reports overlaps (`OnTriggerEnter`) and never pushes anything; a solid
/// collider reports touches (`OnCollisionEnter`). Disabling the component, or its object,
/// takes the shape out of the world: no contact call reaches it from then on and no query
/// finds it. Shapes follow the object's lossy scale. The world builds a new or changed
/// collider at its next step or query (see `PhysicsWorld`).
class Collider : public Component {
 public:
  /// True for a trigger: overlaps are reported, nothing is pushed.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  /// Offset of the shape from the object's origin, in the object's local (scaled) frame.
  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& value);

  /// The world-space box around the shape, at its object's current pose and scale (also for a
  /// disabled collider).
  Bounds bounds() const;
  /// The rigidbody this collider moves with, or null when it is static (always null for a
  /// MeshCollider).
  Rigidbody* attachedRigidbody() const;

  /// The shape at `lossyScale` (the object's world scale; signs are ignored except by meshes).
  virtual ColliderGeometry Geometry(const Vec3& lossyScale) const = 0;

  /// Joins the physics world of the object's engine (the world is created on first use).
  void OnEnable() override;
  /// Leaves the physics world; no contact event reaches the collider afterwards. The world
  /// keeps its shape until the collider is switched on again or destroyed.
  void OnDisable() override;
  /// Lets the world free what it kept for the collider.
  void OnDestroy() override;

 protected:
  /// Rebuilds the physics shape after a size, trigger flag or centre changed; free when the
  /// collider is not in a world.
  void ShapeChanged();
  /// Runs after data loads and copies: the fields have changed behind the setters.
  void AfterFieldsSet();
  /// Logs a refused value for this collider: `<Type> on "<object>": <what>`.
  void Refuse(const char* typeName, const std::string& what) const;
  /// Describes the fields every collider shares; `withCenter` for the primitive shapes.
  template <class T> static void DescribeCollider(Fields<T>& f, bool withCenter) {
    f.Field("isTrigger", &Collider::isTrigger_);
    if (withCenter) f.Field("center", &Collider::center_);
    f.Apply(&Collider::AfterFieldsSet);
  }

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  ColliderProxy* proxy_ = nullptr;  // owned by the physics world while registered
  ColliderProxy* kept_ = nullptr;   // kept by the physics world while out (leaving or idle)
};

}  // namespace platform
