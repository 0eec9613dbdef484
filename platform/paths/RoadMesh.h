#pragma once
// A road: a flat slab of given width and thickness laid along a VertexPath.

#include <string>

#include "platform/math/MeshData.h"
#include "platform/paths/VertexPath.h"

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
class RoadMesh {
 public:
  /// Full width across the road, units of `space` (> 0).
  float roadWidth = 1.0f;
  /// Depth of the slab below the path, units of `space` (>= 0).
  float thickness = 0.15f;
  /// Distance along the path per repeat of the texture in v, units of `space` (> 0).
  float textureRepeatLength = 1.0f;
  /// Local: the mesh is in the path owner's local space, ready for a renderer on that object
  /// (the default). World: the mesh is in world space, taken from the path's world copy.
  PathSpace space = PathSpace::Local;

  /// The road along `path`. Bad fields or a path of one vertex give an empty mesh and a
  /// message in `lastError()`.
  MeshData Build(const VertexPath& path);
  /// The message of the most recent failed build; empty when none failed.
  const std::string& lastError() const { return lastError_; }

 private:
  std::string lastError_;
};

}  // namespace platform
