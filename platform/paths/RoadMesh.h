#pragma once
// A road: a flat slab of given width and thickness laid along a VertexPath.

#include <string>

#include "platform/paths/PathMesh.h"

namespace platform {

/// Builds a road slab along a VertexPath. The path runs along the middle of the top face;
/// the top faces the path's up, the slab reaches `thickness` below it, and `roadWidth / 2`
/// to each side along the path's normal.
///
/// Each path vertex gives a ring of 8 vertices with hard edges: top left, top right (normal
/// up), bottom left, bottom right (normal down), left side top and bottom (normal -normal),
/// right side top and bottom (normal +normal); between two rings lie 8 triangles. An open
/// path also gets an end cap at each end (4 vertices, 2 triangles, normal along -/+ tangent).
/// With `thickness` 0 only the top and bottom faces are built (4 vertices a ring, 4
/// triangles between rings, no caps).
///
/// Texture coordinates: u runs 0..1 across each face (left to right on top), v is the
/// distance along the path divided by `textureRepeatLength`.
class RoadMesh final : public PathMesh {
 public:
  RoadMesh() : PathMesh("RoadMesh") {}

  /// Full width across the road, units of `space` (> 0).
  float roadWidth = 1.0f;
  /// Depth of the slab below the path, units of `space` (>= 0).
  float thickness = 0.15f;

 private:
  std::string CheckShape() const override;
  MeshData Lay(const VertexPath& path, const PathSamples& s) const override;
};

}  // namespace platform
