/*
 * Runs the steps common to path meshes in a fixed order: the checks come first, so Lay can divide
 * by the texture repeat and count on two samples.
 */
#include "platform/paths/PathMesh.h"

#include <cmath>

#include "platform/math/Text.h"

namespace platform {

MeshData PathMesh::Build(const VertexPath& path) {
  lastError_.clear();
  auto fail = [this](const std::string& what) {
    lastError_ = std::string(kind_) + ": " + what;
    return MeshData{};
  };
  if (std::string shape = CheckShape(); !shape.empty()) return fail(shape);
  // NaN needs the isfinite test, since NaN <= 0 is false.
  if (!std::isfinite(textureRepeatLength) || textureRepeatLength <= 0.0f)
    return fail("textureRepeatLength " + FormatFloat(textureRepeatLength) + " must be > 0");
  const PathSamples& s = path.samples(space);
  if (s.points.size() < 2) return fail("the path has a single vertex; nothing to build");
  return Lay(path, s);
}

}  // namespace platform
