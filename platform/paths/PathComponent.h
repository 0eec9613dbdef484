#pragma once
// A Bézier path on a scene object, yielding a vertex path that follows the object.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/paths/BezierPath.h"
#include "platform/paths/VertexPath.h"

namespace platform {

/// Explicit control handles of one anchor, as offsets from it (local units).
struct PathHandle {
  int anchor = 0;
  Vec3 in{0.0f};
  Vec3 out{0.0f};
  static void Describe(Fields<PathHandle>& f);
};

/// Holds a BezierPath in its object's local space and answers through a VertexPath in world
/// space. The vertex path is rebuilt only when the anchors change and re-placed only when
/// the object's world pose changes, never per query.
class PathComponent : public Component {
 public:
  /// Anchor points, local units; at least two make a path.
  std::vector<Vec3> anchors;
  /// Explicit handles; anchors without one get smooth automatic handles.
  std::vector<PathHandle> handles;
  /// Roll per anchor, degrees (missing entries count as 0).
  std::vector<float> rolls;
  /// A closed path joins the last anchor back to the first.
  bool closed = false;
  /// The path's up vector (local).
  Vec3 up{0.0f, 1.0f, 0.0f};
  /// Largest vertex spacing, local units, and largest turn between vertices, degrees.
  float spacing = 0.5f;
  float angleError = 2.0f;

  /// The vertex path in world space, current with the anchors and the object's pose.
  const VertexPath& path();
  /// The Bézier path, for changing anchors from code; the vertex path follows at the next
  /// `path()` call.
  BezierPath& bezierPath();
  /// Replaces the anchors (and the data fields) from code.
  void SetAnchors(const std::vector<Vec3>& points, bool isClosed = false);

  static void Describe(Fields<PathComponent>& f);

 private:
  void ApplyFields();

  BezierPath bezier_;
  VertexPath vertex_;
  std::uint64_t placedVersion_ = 0;
  bool placed_ = false;
};

}  // namespace platform
