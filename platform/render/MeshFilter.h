#pragma once
// Which mesh an object shows: a built-in shape named in data, or mesh data made in code.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Holds the mesh that the object's `MeshRenderer` draws. In data: `{"type": "MeshFilter",
/// "mesh": "Cube"}`; from code, `SetMesh(meshData)` (a road ribbon, a tube) overrides the
/// built-in shape until `SetMesh(nullptr)`. A mesh set from code is not copied by
/// `Instantiate` (copies show the built-in shape of `mesh`).
class MeshFilter final : public Component {
 public:
  /// The built-in shape shown when no mesh was set from code.
  PrimitiveType mesh = PrimitiveType::None;

  /// Shows `data` (local space, world units; normals computed when missing).
  void SetMesh(MeshData data);
  /// Shows `shared` (null: back to the built-in shape of `mesh`).
  void SetMesh(std::shared_ptr<const Mesh> shared);
  /// The mesh shown: the one set from code, else the built-in shape, else null.
  std::shared_ptr<const Mesh> sharedMesh() const;
  /// The same without touching reference counts (valid while this filter and its mesh live).
  const Mesh* meshForDrawing() const;

  static void Describe(Fields<MeshFilter>& fields);

 private:
  std::shared_ptr<const Mesh> custom_;
};

}  // namespace platform
