#pragma once
// A pipe of given radius laid along a VertexPath.

#include <string>

#include "platform/paths/PathMesh.h"

namespace platform {

/// Builds a tube (open at both ends) around a VertexPath. Each path vertex gives a ring of
/// `sides + 1` vertices (the first repeated at the end so u can run 0..1 around); ring
/// vertex k sits at angle 360 * k / sides degrees from the path's up, turning towards its
/// normal (to the right). Between two rings lie `2 * sides` triangles.
///
/// `insideFaces` false: faces and normals point outwards (seen from outside). True: they
/// point towards the path (seen from inside the pipe, as the hero riding through it).
/// Texture coordinates: u = k / sides around, v = distance along the path divided by
/// `textureRepeatLength`.
class TubeMesh final : public PathMesh {
 public:
  TubeMesh() : PathMesh("TubeMesh") {}

  /// Distance of the tube wall from the path, units of `space` (> 0).
  float radius = 0.5f;
  /// Number of flat sides around (3..1024).
  int sides = 12;
  /// False: visible from outside; true: visible from inside.
  bool insideFaces = false;

 private:
  std::string CheckShape() const override;
  MeshData Lay(const VertexPath& path, const PathSamples& s) const override;
};

}  // namespace platform
