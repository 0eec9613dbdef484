#pragma once
// What every mesh built along a VertexPath shares: the texture repeat, the space the mesh is
// in, the build and its error message.

#include <string>

#include "platform/math/MeshData.h"
#include "platform/paths/VertexPath.h"

namespace platform {

/// The one shape of a path mesh builder (`RoadMesh`, `TubeMesh`): set the fields, call
/// `Build`, read `lastError()` when the mesh is empty. A builder adds its own shape fields
/// and says how they are checked and how the mesh is laid along the path's samples.
class PathMesh {
 public:
  virtual ~PathMesh() = default;

  /// Distance along the path per repeat of the texture in v, units of `space` (> 0).
  float textureRepeatLength = 1.0f;
  /// Local: the mesh is in the path owner's local space, ready for a renderer on that object
  /// (the default). World: the mesh is in world space, taken from the path's world copy.
  PathSpace space = PathSpace::Local;

  /// The mesh along `path`. Bad fields or a path of one vertex give an empty mesh and a
  /// message in `lastError()` that starts with the builder's name ("RoadMesh: ...").
  MeshData Build(const VertexPath& path);
  /// The message of the most recent failed build; empty when none failed.
  const std::string& lastError() const { return lastError_; }

 protected:
  /// `kind` names the builder in messages ("RoadMesh"); a string literal.
  explicit PathMesh(const char* kind) : kind_(kind) {}
  PathMesh(const PathMesh&) = default;
  PathMesh& operator=(const PathMesh&) = default;

  /// Checked first, before the common fields: empty when the builder's own fields are good,
  /// else what is wrong with them, without the builder's name ("roadWidth -1 must be > 0").
  virtual std::string CheckShape() const = 0;
  /// The mesh along `s`, the samples of `path` in `space` (at least two); called only once
  /// every field has passed its check.
  virtual MeshData Lay(const VertexPath& path, const PathSamples& s) const = 0;

 private:
  const char* kind_;
  std::string lastError_;
};

}  // namespace platform
