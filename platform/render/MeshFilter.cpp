#include "platform/render/MeshFilter.h"

namespace platform {

void MeshFilter::SetMesh(MeshData data) { custom_ = std::make_shared<Mesh>(std::move(data), name()); }

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> shared) { custom_ = std::move(shared); }

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const { return custom_ ? custom_ : Mesh::Builtin(mesh); }

const Mesh* MeshFilter::meshForDrawing() const {
  if (custom_) return custom_.get();
  // Built-in meshes live for the whole process, so the raw pointer stays valid.
  return Mesh::Builtin(mesh).get();
}

void MeshFilter::Describe(Fields<MeshFilter>& fields) {
  fields.Enum("mesh", &MeshFilter::mesh, Mesh::PrimitiveNames());
}

}  // namespace platform
