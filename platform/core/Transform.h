#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {

/// The frame in which `Rotate` and `Translate` read their argument.
enum class Space { Self, World };

/// Every GameObject has exactly one Transform, its first component. Local values are
/// relative to the parent; world values are derived and cached until something above or at
/// this transform changes. Euler angles are degrees applied z, then x, then y, read back in
/// [0, 360).
class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  /// World position, world units.
  Vec3 position() const;
  void SetPosition(const Vec3& value);
  /// Position relative to the parent (in the parent's scaled frame).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& value);

  /// World rotation.
  Quat rotation() const;
  void SetRotation(const Quat& value);
  /// Rotation relative to the parent.
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& value);

  /// World rotation as Euler angles, degrees in [0, 360).
  Vec3 eulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  /// Local rotation as Euler angles, degrees in [0, 360).
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  /// Scale relative to the parent.
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& value);
  /// Approximate world scale (product of the scales up the hierarchy).
  Vec3 lossyScale() const;

  /// Sets position and rotation (world) in one change.
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

  /// Unit vectors of this transform's axes in world space: +z, +x, +y.
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  /// Turns the transform so that its forward is `direction` (up kept as close to world up).
  void SetForward(const Vec3& direction);

  /// The parent, or null for a root.
  Transform* parent() const { return parent_; }
  /// Re-parents under `parent` (null: make a root), as the last child. With
  /// `worldPositionStays` the world position, rotation and (approximately) scale are kept;
  /// otherwise the local values are kept. Refuses (with a log line) to make a cycle or to
  /// cross between the scene and the template store.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  /// The top of this hierarchy (this transform when it is a root).
  Transform* root() const;
  /// True when `ancestor` is this transform or above it.
  bool IsChildOf(const Transform* ancestor) const;

  /// Number of direct children.
  int childCount() const { return static_cast<int>(children_.size()); }
  /// The child at `index` (0 .. childCount-1), or null out of range.
  Transform* GetChild(int index) const;
  /// The descendant at a path of names ("Body/Legs"), searching inactive objects too; null if
  /// there is none.
  Transform* Find(std::string_view path) const;
  /// Position among the parent's children (or among the scene's roots: 0).
  int GetSiblingIndex() const;
  /// Moves this transform to `index` among its siblings (clamped).
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Unparents every child (each keeps its world pose).
  void DetachChildren();

  /// Moves by `translation`, read in this transform's frame (Self) or the world's.
  void Translate(const Vec3& translation, Space relativeTo = Space::Self);
  /// Turns by Euler angles (degrees, z then x then y) about local or world axes.
  void Rotate(const Vec3& eulers, Space relativeTo = Space::Self);
  /// Turns by `angle` degrees about `axis`, in local or world axes.
  void Rotate(const Vec3& axis, float angle, Space relativeTo = Space::Self);
  /// Turns about the world axis `axis` through the world point `point` by `angle` degrees,
  /// moving the position and the rotation.
  void RotateAround(const Vec3& point, const Vec3& axis, float angle);
  /// Turns so that forward points at `worldPosition`, with up towards `worldUp`.
  void LookAt(const Vec3& worldPosition, const Vec3& worldUp = Vec3(0, 1, 0));
  void LookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0));

  /// Local point to world point (scale, rotation and position applied).
  Vec3 TransformPoint(const Vec3& point) const;
  /// World point to local point.
  Vec3 InverseTransformPoint(const Vec3& point) const;
  /// Local direction to world direction (rotation only; length kept).
  Vec3 TransformDirection(const Vec3& direction) const;
  /// World direction to local direction (rotation only).
  Vec3 InverseTransformDirection(const Vec3& direction) const;
  /// Local vector to world vector (rotation and scale).
  Vec3 TransformVector(const Vec3& vector) const;
  /// World vector to local vector.
  Vec3 InverseTransformVector(const Vec3& vector) const;

  /// Local-to-world matrix (position, rotation, scale up the hierarchy).
  const glm::mat4& localToWorldMatrix() const;
  /// World-to-local matrix, the inverse of `localToWorldMatrix`, kept until the pose changes.
  const glm::mat4& worldToLocalMatrix() const;

  /// A number that changes whenever this transform's world pose changes (its own values or
  /// any ancestor's). Caches such as colliders and paths compare it to know when to re-sync.
  std::uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;

  void Invalidate();
  // Tells the engine's step pose watcher, inside fixed steps, that the local pose is about to change.
  void WillMove();
  void UpdateCache() const;
  void AttachChild(Transform* child, int index);
  void DetachChild(Transform* child);

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::mat4 worldToLocal_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};  // the product of the local scales from the root down
  mutable bool dirty_ = true;
  mutable bool inverseDirty_ = true;  // worldToLocal_ waits for the next ask
  std::uint64_t version_ = 0;
};

}  // namespace platform

#include "platform/core/GameObject.h"
