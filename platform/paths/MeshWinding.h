#pragma once
// The one place where the path mesh builders decide triangle winding.

#include <cstdint>

#include "platform/math/MeshData.h"

namespace platform::paths_detail {

/// Appends the triangle of vertices `a`, `b`, `c`, given in the order where glm's
/// cross(b - a, c - a) points out of the visible side. MeshData wants counter-clockwise
/// seen from outside; in the engine's left-handed frame (x right, y up, z forward) that is
/// the order where that cross product points inwards, so `b` and `c` swap here.
inline void AddOutwardTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.indices.push_back(a);
  mesh.indices.push_back(c);
  mesh.indices.push_back(b);
}

}  // namespace platform::paths_detail
