#pragma once
// A mesh built along a path: a road ribbon or a tube, for the object's MeshFilter.

#include "platform/core/Component.h"
#include "platform/paths/PathComponent.h"

namespace platform {

/// Which mesh to build along the path.
enum class PathMeshShape { Road, Tube };

/// Builds its mesh along `path` when it wakes and hands it to the MeshFilter of the same
/// object (added if missing). The mesh is built in the path object's local space and drawn
/// with this object's transform, so the two objects should share a pose (the usual case:
/// both components on one object).
class PathMeshFilter : public Component {
 public:
  /// The path to follow (null: this object's own PathComponent).
  Ref<PathComponent> path;
  PathMeshShape shape = PathMeshShape::Road;
  /// Road: width (above 0, at most 10000) and thickness (0..10000), world units.
  float width = 8.0f;
  float thickness = 0.3f;
  /// Tube: radius (world units, above 0, at most 10000) and number of sides (3..1024).
  float radius = 4.0f;
  int sides = 16;
  /// Texture repeat length along the path, world units (above 0, at most 10000).
  float textureRepeatLength = 4.0f;

  void Awake() override;
  /// Builds the mesh now (after the path or a field changed).
  void Rebuild();

  static void Describe(Fields<PathMeshFilter>& f);
};

}  // namespace platform
