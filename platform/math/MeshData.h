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
  std::vector<std::uint32_t> indices;  ///< three per triangle, counter-clockwise seen from outside

  /// Number of triangles.
  std::size_t TriangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
};

}  // namespace platform
