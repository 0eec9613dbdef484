#pragma once
// A triangle mesh ready to draw: its data, its local bounds and an identity the GL side
// keys its buffers by. Shared, immutable once made.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/MeshData.h"

namespace platform {

/// The built-in shapes: Cube 1 x 1 x 1; Sphere of diameter 1; Capsule of height 2 and
/// radius 0.5 along y; Cylinder of height 2 and radius 0.5 along y; Quad 1 x 1 in the xy
/// plane facing -z; Plane 10 x 10 in the xz plane facing +y; RoundedSlab the 1 x 1 x 1 box of
/// Cube with rounded upright corners and a bevelled top edge, made to be scaled into a thin
/// slab about four times wider than deep (see `CreateRoundedSlabMesh`). All are centred on
/// the origin. Saved by name in data ("mesh": "Cube"); the set only grows.
enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Quad, Plane, RoundedSlab };

/// Immutable mesh data with bounds. Missing normals are computed (smooth, area weighted).
class Mesh {
 public:
  /// Takes `data`; `name` is for messages.
  explicit Mesh(MeshData data, std::string name = {});

  const MeshData& data() const { return data_; }
  /// Local bounds of the positions (zero box for an empty mesh).
  const Bounds& bounds() const { return bounds_; }
  /// Unique among all meshes of the process, never reused.
  std::uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }

  /// The shared mesh of a built-in shape (null for None).
  static const std::shared_ptr<const Mesh>& Builtin(PrimitiveType type);
  /// Names of the built-in shapes as data writes them.
  static const std::vector<std::pair<std::string, int>>& PrimitiveNames();

 private:
  MeshData data_;
  Bounds bounds_;
  std::uint64_t id_;
  std::string name_;
};

/// Builders of the built-in shapes (see `PrimitiveType` for sizes). Triangles follow
/// `MeshData`'s winding; `segments` is the count around the axis.
MeshData CreateCubeMesh();
MeshData CreateSphereMesh(int segments = 24, int rings = 16);
MeshData CreateCapsuleMesh(int segments = 24, int capRings = 8);
MeshData CreateCylinderMesh(int segments = 24);
MeshData CreateQuadMesh();
MeshData CreatePlaneMesh(int cells = 10);
/// The unit box with its four upright edges rounded (radius 0.05 of the width along x and 0.2
/// of the depth along z: round corners of 0.24 world units once scaled to 4.8 x 0.24 x 1.2)
/// and its top edge bevelled (the top 0.3 of the height slopes in by 0.012 of the width and
/// 0.05 of the depth), `segments` steps a corner. Flat bottom; walls, bevel and top meet at
/// hard edges. The normals are the unit box's own, so they stay right once the box is scaled.
MeshData CreateRoundedSlabMesh(int segments = 4);

}  // namespace platform
