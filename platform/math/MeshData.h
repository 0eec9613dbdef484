#pragma once
// Triangle mesh data in an object's local space, as the path builders make it and as the
// renderer and the mesh collider take it.

#include <cstdint>
#include <vector>

#include "platform/math/Types.h"

namespace platform {

/// An indexed triangle list. `normals` and `uvs` are empty or as long as `positions`.
struct MeshData {
  std::vector<Vec3> positions;  ///< local space, world units
  std::vector<Vec3> normals;    ///< unit length
  std::vector<Vec2> uvs;        ///< texture coordinates
  /// Three per triangle. Front faces appear counter-clockwise seen from outside in the
  /// left-handed world frame; as a formula on the stored coordinates, `cross(b - a, c - a)`
  /// points into the solid (the mirror image of the right-handed rule).
  std::vector<std::uint32_t> indices;

  /// Number of triangles.
  std::size_t TriangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
};

}  // namespace platform
