#pragma once
// The editable shape of a path: anchors joined by cubic Bézier segments, in the local space
// of the object that owns the path. A VertexPath samples it for queries and meshes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Types.h"

namespace platform {

/// Anchor points joined by cubic Bézier segments, open or closed, in the owner's local space
/// (local units; world units when the owner is not scaled).
///
/// Segment `i` runs from anchor `i` to anchor `i + 1`; a closed path adds the segment from
/// the last anchor back to the first. Each anchor has an in handle (towards the previous
/// anchor) and an out handle (towards the next), stored as offsets from the anchor, so moving
/// an anchor moves its handles. An anchor without explicit handles gets automatic smooth ones:
/// both lie on the line through the anchor along the direction from the previous neighbour to
/// the next (the bisector of the two neighbour directions), the in handle `autoHandleScale()`
/// times the distance to the previous anchor long and the out handle that fraction of the
/// distance to the next. The first and last anchors of an open path point their handle at
/// the nearer control point of their neighbour, so the ends run out naturally.
///
/// Every change that alters the shape, the up vector or a roll increases `version()`; a
/// holder rebuilds its VertexPath when the version differs from the one it was built from.
/// Calls with bad arguments change nothing, return false and leave a message in
/// `lastError()`.
class BezierPath {
 public:
  /// An empty open path (no anchors, no segments), up (0, 1, 0).
  BezierPath() = default;
  /// A path through `anchors` (local space) with automatic handles and no roll; non-finite
  /// anchors are dropped with a message in `lastError()`.
  explicit BezierPath(const std::vector<Vec3>& anchors, bool closed = false);

  // ---- Anchors -------------------------------------------------------------------------

  /// Number of anchors.
  std::size_t anchorCount() const { return anchors_.size(); }
  /// Position of anchor `index`, local space; the zero vector when out of range.
  Vec3 GetAnchor(std::size_t index) const;
  /// Moves anchor `index` to `position` (local space); its handles move with it.
  bool SetAnchor(std::size_t index, const Vec3& position);
  /// Appends an anchor with automatic handles and no roll.
  bool AddAnchor(const Vec3& position);
  /// Inserts an anchor before `index` (`index == anchorCount()` appends).
  bool InsertAnchor(std::size_t index, const Vec3& position);
  /// Removes anchor `index` together with its handles and roll.
  bool RemoveAnchor(std::size_t index);
  /// Replaces every anchor; all handles become automatic and all rolls 0. Rejects the whole
  /// list when one point is not finite.
  bool SetAnchors(const std::vector<Vec3>& positions);
  /// Removes every anchor.
  void Clear();

  // ---- Handles -------------------------------------------------------------------------

  /// Gives anchor `index` explicit handles, offsets from the anchor in local units: `inOffset`
  /// shapes the segment arriving at the anchor, `outOffset` the one leaving it. Opposite,
  /// collinear offsets keep the curve smooth; anything else makes a corner.
  bool SetHandles(std::size_t index, const Vec3& inOffset, const Vec3& outOffset);
  /// Returns anchor `index` to automatic handles.
  bool SetAutomaticHandles(std::size_t index);
  /// True when anchor `index` has explicit handles.
  bool HasExplicitHandles(std::size_t index) const;
  /// The in handle of anchor `index` in effect (explicit or automatic), offset in local units;
  /// the zero vector when out of range.
  Vec3 GetInHandle(std::size_t index) const;
  /// The out handle of anchor `index` in effect, offset in local units; zero when out of range.
  Vec3 GetOutHandle(std::size_t index) const;
  /// Length of automatic handles as a fraction of the distance to the neighbour, 0..1.
  /// The default 1/3 spaces a straight run of anchors evenly in curve parameter.
  float autoHandleScale() const { return autoHandleScale_; }
  /// Sets the automatic handle fraction; must be in 0..1.
  bool SetAutoHandleScale(float fraction);

  // ---- Shape ---------------------------------------------------------------------------

  /// True when the path returns from the last anchor to the first.
  bool closed() const { return closed_; }
  /// Opens or closes the path.
  void SetClosed(bool closed);
  /// The up vector the path's frames start from (unit length, local space).
  Vec3 up() const { return up_; }
  /// Sets the up vector (any non-zero finite length; stored normalised).
  bool SetUp(const Vec3& up);
  /// Roll of anchor `index`, degrees: the path's up turns by this angle about the direction
  /// of travel at the anchor (the engine's AngleAxis sense: with travel along +z, 90 turns
  /// up (0, 1, 0) into (-1, 0, 0)); 0 when out of range.
  float GetRoll(std::size_t index) const;
  /// Sets the roll of anchor `index`, degrees (any finite value; 360 is a full turn).
  bool SetRoll(std::size_t index, float degrees);

  // ---- Segments ------------------------------------------------------------------------

  /// Number of Bézier segments: anchors - 1 when open, anchors when closed (0 below two
  /// anchors).
  std::size_t segmentCount() const;
  /// The four control points of `segment` (anchor, its out handle point, the next anchor's
  /// in handle point, the next anchor), local space; all zero when out of range.
  std::array<Vec3, 4> GetSegment(std::size_t segment) const;
  /// Point of `segment` at curve parameter `t` (clamped to 0..1), local space.
  Vec3 GetPoint(std::size_t segment, float t) const;
  /// First derivative of `segment` at curve parameter `t` (clamped to 0..1): local units per
  /// unit of parameter.
  Vec3 GetDerivative(std::size_t segment, float t) const;

  // ---- Bookkeeping ---------------------------------------------------------------------

  /// Increases with every change of anchors, handles, closing, up vector, rolls or handle
  /// scale; starts at 1, so 0 never names a built path.
  std::uint64_t version() const { return version_; }
  /// The message of the most recent rejected call; empty when none was rejected.
  const std::string& lastError() const { return lastError_; }

 private:
  struct Anchor {
    Vec3 position;
    Vec3 inOffset;
    Vec3 outOffset;
    float roll = 0.0f;
    bool explicitHandles = false;
  };

  bool CheckIndex(std::size_t index, const char* operation);
  bool Reject(std::string message);
  void Touch() { ++version_; }
  /// The automatic handle offset of anchor `index`, `outgoing` for the out handle.
  Vec3 AutoHandle(std::size_t index, bool outgoing) const;
  /// The handle in effect, without recursing more than one neighbour deep.
  Vec3 EffectiveHandle(std::size_t index, bool outgoing) const;
  /// The interior-rule handle (neighbours on both sides).
  Vec3 InteriorAutoHandle(std::size_t index, bool outgoing) const;

  std::vector<Anchor> anchors_;
  bool closed_ = false;
  Vec3 up_ = Vec3(0.0f, 1.0f, 0.0f);
  float autoHandleScale_ = 1.0f / 3.0f;
  std::uint64_t version_ = 1;
  std::string lastError_;
};

}  // namespace platform
