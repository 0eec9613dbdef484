#pragma once
// A BezierPath sampled into vertices, for cheap queries at a distance along it and for the
// meshes built along it. Answers are in world space: the holder hands it the owner's
// local-to-world matrix whenever the owner moves.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math/Types.h"

namespace platform {

class BezierPath;

/// What a query does with a distance beyond either end of the path.
enum class EndOfPathInstruction {
  Loop,     ///< wraps modulo the length (negative distances too): length + 2 reads as 2
  Reverse,  ///< ping-pongs: 0 → length → back to 0 → ...; length + 2 reads as length - 2
  Stop,     ///< clamps to [0, length]
};

/// Which copy of the samples to read.
enum class PathSpace {
  Local,  ///< the owner's local space, as the BezierPath is given
  World,  ///< transformed by the matrix last given to `SetLocalToWorld`
};

/// How finely a BezierPath is sampled. Valid as declared.
struct VertexPathSettings {
  /// Largest distance between neighbouring vertices, local units (world units at scale 1);
  /// must be > 0. Each segment is cut into equal lengths no longer than this. A spacing so
  /// fine that the path would pass 250,000 vertices, or below what floats resolve at the
  /// path's distance from the origin (2e-5 of it), is coarsened with a message.
  float maxSpacing = 0.5f;
  /// Largest turn of the tangent between neighbouring vertices, degrees; must be > 0, values
  /// below 0.05 count as 0.05. Bends get extra vertices until they meet it.
  float maxAngleError = 2.0f;
};

/// The sampled vertices of a path in one space. All vectors have the same length (at least
/// one vertex). A closed path repeats its first vertex at the end, so the last distance is
/// the full loop.
struct PathSamples {
  std::vector<Vec3> points;     ///< positions (local or world units, as the space)
  std::vector<Vec3> tangents;   ///< unit direction of travel
  std::vector<Vec3> normals;    ///< unit, to the right of travel: cross(up, tangent)
  std::vector<Vec3> ups;        ///< unit, perpendicular to the tangent, roll applied
  std::vector<Quat> rotations;  ///< LookRotation(tangent, up): +z along travel, +y up
  std::vector<float> distances; ///< cumulative distance from the first vertex, units of the space
  float length = 0.0f;          ///< distances.back(), units of the space
};

/// A BezierPath sampled into vertices with cumulative distances and rotation-minimising
/// frames, with a local copy (as built) and a world copy (rebuilt only when the matrix given
/// to `SetLocalToWorld` changes).
///
/// Frames: the up of the first vertex is the path's up made perpendicular to the first
/// tangent; it is carried along the curve with as little twist as possible (double reflection),
/// then turned about the tangent by the anchors' rolls, interpolated linearly by distance
/// within each segment. A closed path spreads whatever twist the loop accumulates evenly
/// along its length, so its frame meets itself at the start.
///
/// Queries read the world copy, are const, and cost O(log n) (binary search on distance),
/// except the closest-point queries, which are O(n). A holder owns a BezierPath, calls
/// `Build` when `sourceVersion()` differs from the path's `version()`, and calls
/// `SetLocalToWorld` whenever its object moves; `Build` keeps the matrix.
class VertexPath {
 public:
  /// A path of one vertex at the origin, length 0, facing +z with up +y.
  VertexPath();
  /// Samples `path` (see `Build`).
  explicit VertexPath(const BezierPath& path, const VertexPathSettings& settings = {});

  /// Samples `path` anew, then rebuilds the world copy with the current matrix. A path below
  /// two anchors or of no length gives a single vertex (at the first anchor, or the origin)
  /// and returns false with a message; bad settings are replaced by the defaults, with a
  /// message, and the build goes on.
  bool Build(const BezierPath& path, const VertexPathSettings& settings = {});
  /// The `version()` of the BezierPath last built from; 0 before any build.
  std::uint64_t sourceVersion() const { return sourceVersion_; }
  /// The settings the last build used (after any correction).
  const VertexPathSettings& settings() const { return settings_; }

  /// Sets the owner's local-to-world matrix. The world copy is rebuilt only when the matrix
  /// differs from the current one. A matrix that is not finite or is singular (a scale of 0)
  /// is refused with a message and the previous one stays.
  bool SetLocalToWorld(const glm::mat4& localToWorld);
  /// The matrix in effect; identity at first.
  const glm::mat4& localToWorld() const { return localToWorld_; }

  /// True when the BezierPath last built from was closed.
  bool closed() const { return closed_; }
  /// Number of vertices (at least 1).
  std::size_t vertexCount() const { return local_.points.size(); }
  /// Length along the vertices, world units.
  float length() const { return world_.length; }
  /// The samples in local or world space (for mesh builders and debug drawing).
  const PathSamples& samples(PathSpace space) const { return space == PathSpace::Local ? local_ : world_; }

  /// Point at `distance` world units along the path, world space; linear between vertices.
  Vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Unit direction of travel at `distance`, world space (the path's own direction, also
  /// while a Reverse query runs back); normalised blend of the neighbouring vertices.
  Vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Unit vector to the right of travel at `distance`, world space.
  Vec3 GetNormalAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Unit up of the frame at `distance` (roll included), world space.
  Vec3 GetUpAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Rotation at `distance`: LookRotation(direction, up), slerped between vertices.
  Quat GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

  // The same queries at a time: a fraction of the length, 0 = start, 1 = end; outside 0..1
  // the end instruction applies (so 1 under Loop reads as 0).

  /// Point at `time` (fraction of the length), world space.
  Vec3 GetPointAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Unit direction of travel at `time` (fraction of the length), world space.
  Vec3 GetDirectionAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Unit vector to the right of travel at `time` (fraction of the length), world space.
  Vec3 GetNormalAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Unit up of the frame at `time` (fraction of the length), world space.
  Vec3 GetUpAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Rotation at `time` (fraction of the length): LookRotation(direction, up).
  Quat GetRotationAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

  /// The point of the path nearest to `worldPoint`, world space. O(n).
  Vec3 GetClosestPointOnPath(const Vec3& worldPoint) const;
  /// Distance along the path, world units in [0, length], of the point nearest to
  /// `worldPoint`. O(n).
  float GetClosestDistanceAlongPath(const Vec3& worldPoint) const;
  /// The same as a fraction 0..1 of the length.
  float GetClosestTimeOnPath(const Vec3& worldPoint) const;

  /// The distance `distance` maps to under `end`, in [0, length] (NaN reads as 0).
  float ResolveDistance(float distance, EndOfPathInstruction end) const;
  /// The message of the most recent rejected or corrected call; empty when none.
  const std::string& lastError() const { return lastError_; }

 private:
  /// The vertex below a resolved distance and the fraction 0..1 towards the next vertex.
  struct Location {
    std::size_t index = 0;
    float fraction = 0.0f;
  };

  Location Locate(float resolvedDistance) const;
  Location LocateClosest(const Vec3& worldPoint) const;
  void SetSingleVertex(const Vec3& point, const Vec3& up);
  void RebuildWorld();
  bool Reject(std::string message);

  PathSamples local_;
  PathSamples world_;
  glm::mat4 localToWorld_ = glm::mat4(1.0f);
  VertexPathSettings settings_;
  std::uint64_t sourceVersion_ = 0;
  bool closed_ = false;
  std::string lastError_;
};

}  // namespace platform
