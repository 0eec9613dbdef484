/*
 * Checks a triangle mesh, keeps it with its local bounds and reports it as collider geometry.
 * SetMesh first drops the old mesh, so a null, empty or refused one leaves no mesh and zero
 * bounds. Geometry reads only what SetMesh stored.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include <glm/common.hpp>

namespace platform {
namespace {
const MeshData& EmptyMesh() {
  static const MeshData empty;
  return empty;
}

// Empty text, or why the mesh cannot be used.
std::string CheckMesh(const MeshData& mesh) {
  if (mesh.indices.size() % 3 != 0)
    return "the mesh has " + std::to_string(mesh.indices.size()) + " indices, not a multiple of 3";
  // Bullet later reads these arrays in place, so a bad index would reach outside the vertices:
  // with 4 vertices, 3 passes and 4 is refused.
  for (std::size_t i = 0; i < mesh.indices.size(); ++i)
    if (mesh.indices[i] >= mesh.positions.size())
      return "index " + std::to_string(i) + " points past the " + std::to_string(mesh.positions.size()) + " vertices";
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3& p = mesh.positions[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return "vertex " + std::to_string(i) + " is not finite";
  }
  return {};
}
}  // namespace

const MeshData& MeshCollider::mesh() const { return mesh_ ? *mesh_ : EmptyMesh(); }

void MeshCollider::SetMesh(const MeshData& value) { SetMesh(std::make_shared<const MeshData>(value)); }

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> value) {
  // Counts refused and null meshes too, so the geometry's revision differs after every call.
  ++revision_;
  mesh_.reset();
  meshMin_ = meshMax_ = Vec3(0.0f);
  if (value) {
    const std::string error = CheckMesh(*value);
    if (!error.empty()) {
      Refuse("MeshCollider", error + "; the collider has no mesh");
    } else if (!value->positions.empty()) {
      mesh_ = std::move(value);
      // Starting from a vertex, not zero, keeps the bounds tight: x values 2 and 5 give 2 to 5,
      // not 0 to 5.
      meshMin_ = meshMax_ = mesh_->positions.front();
      for (const Vec3& p : mesh_->positions) {
        meshMin_ = glm::min(meshMin_, p);
        meshMax_ = glm::max(meshMax_, p);
      }
    }
  }
  ShapeChanged();
}

ColliderGeometry MeshCollider::Geometry(const Vec3& lossyScale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Mesh;
  g.scale = lossyScale;
  g.meshMin = meshMin_;
  g.meshMax = meshMax_;
  g.meshRevision = revision_;
  return g;
}

void MeshCollider::Describe(Fields<MeshCollider>& f) { DescribeCollider(f, false); }

}  // namespace platform
