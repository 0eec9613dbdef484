#pragma once
// A Bézier path on a scene object, yielding a vertex path that follows the object.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/paths/BezierPath.h"
#include "platform/paths/VertexPath.h"

namespace platform {

/// The most anchors (and handles, and rolls) a path states.
inline constexpr double kMaxPathAnchors = 10000;
/// The farthest an anchor or a handle lies from the object, local units on each axis: far
/// enough for any track, near enough that lengths along the path stay measurable.
inline constexpr double kMaxPathCoordinate = 1e6;

/// Explicit control handles of one anchor, as offsets from it (local units).
struct PathHandle {
  /// The anchor's index (0..9999, and one of the path's anchors).
  int anchor = 0;
  /// Offsets of the incoming and outgoing handle, local units (-1e6..1e6 each).
  Vec3 in{0.0f};
  Vec3 out{0.0f};
  static void Describe(Fields<PathHandle>& f);
};

/// Holds a BezierPath in its object's local space and answers through a VertexPath in world
/// space. The vertex path is rebuilt only when the anchors change and re-placed only when
/// the object's world pose changes, never per query.
class PathComponent : public Component {
 public:
  /// Anchor points, local units (-1e6..1e6 each); at least two make a path (at most 10000).
  std::vector<Vec3> anchors;
  /// Explicit handles, each for one of the anchors; anchors without one get smooth
  /// automatic handles.
  std::vector<PathHandle> handles;
  /// Roll per anchor, degrees (missing entries count as 0; no more than there are anchors).
  std::vector<float> rolls;
  /// A closed path joins the last anchor back to the first.
  bool closed = false;
  /// The path's up vector (local; not zero).
  Vec3 up{0.0f, 1.0f, 0.0f};
  /// Largest vertex spacing, local units (above 0, at most 10000), and largest turn between
  /// vertices, degrees (above 0, at most 180).
  float spacing = 0.5f;
  float angleError = 2.0f;

  /// The vertex path in world space, current with the anchors and the object's pose.
  const VertexPath& path();
  /// The Bézier path, for changing anchors from code; the vertex path follows at the next
  /// `path()` call.
  BezierPath& bezierPath();
  /// Replaces the anchors (and the data fields) from code; handles or rolls that no longer
  /// fit the anchors are ignored with a log line.
  void SetAnchors(const std::vector<Vec3>& points, bool isClosed = false);

  static void Describe(Fields<PathComponent>& f);

 private:
  /// Hands the fields to the Bézier path; the reason when the up vector, a handle or the
  /// rolls do not fit (what fits is applied).
  std::string ApplyFields();

  BezierPath bezier_;
  VertexPath vertex_;
  std::uint64_t placedVersion_ = 0;
  bool placed_ = false;
};

}  // namespace platform
