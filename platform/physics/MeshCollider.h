#pragma once
// A collider made of a triangle mesh, for the track and other static geometry.

#include <memory>

#include "platform/math/MeshData.h"
#include "platform/physics/Collider.h"

namespace platform {

/// A concave triangle mesh in the object's local space (a road ribbon or a tube from
/// platform/paths). It is always static: it never belongs to a Rigidbody, even on an object
/// that has one; it is moved only when its transform changes. Both faces of every triangle
/// collide. Without a mesh (or with an empty one) it collides with nothing.
class MeshCollider final : public Collider {
 public:
  /// The mesh in use (empty until one is set). Shared, never changed in place.
  const MeshData& mesh() const;
  /// Replaces the mesh (copied) and rebuilds the shape at once. A mesh whose index count is
  /// not a multiple of 3, with an index past its vertices or a vertex that is not finite is
  /// refused with a log line, and the collider then has no mesh.
  void SetMesh(const MeshData& value);
  /// The same, sharing an existing mesh instead of copying it.
  void SetMesh(std::shared_ptr<const MeshData> value);

  ColliderGeometry Geometry(const Vec3& lossyScale) const override;

  /// Fields: isTrigger. The mesh is set from code (paths build it at run time).
  static void Describe(Fields<MeshCollider>& f);

 private:
  friend class PhysicsWorld;

  std::shared_ptr<const MeshData> mesh_;
  Vec3 meshMin_{0.0f};
  Vec3 meshMax_{0.0f};
  std::uint64_t revision_ = 0;
};

}  // namespace platform
