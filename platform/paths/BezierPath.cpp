/*
 * Holds an editable list of anchors and evaluates the cubic Bezier segments between them. Setters
 * that can fail validate first: a refusal goes through Reject and leaves the path as it was, and a
 * real change ends in Touch. Automatic handles are not stored but worked out from the neighbouring
 * anchors whenever they are read, so moving one anchor also reshapes nearby segments. GetPoint and
 * GetDerivative build on GetSegment, which gets its control points from EffectiveHandle, the one
 * place that chooses between explicit and automatic handles.
 */
#include "platform/paths/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/math/Text.h"

namespace platform {
namespace {

// Below this length a direction is treated as undefined (local units).
constexpr float kTinyLength = 1e-7f;

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Any unit vector perpendicular to `v` (unit length).
Vec3 AnyPerpendicular(const Vec3& v) {
  const Vec3 other = std::fabs(v.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
  return glm::normalize(glm::cross(other, v));
}

}  // namespace

BezierPath::BezierPath(const std::vector<Vec3>& anchors, bool closed) : closed_(closed) {
  anchors_.reserve(anchors.size());
  for (const Vec3& p : anchors) {
    if (!IsFinite(p)) {
      // The pointer difference gives the index in the input, which no longer matches `anchors_`
      // once an anchor has been dropped. With several bad anchors, only the last message remains.
      Reject("BezierPath: anchor " + std::to_string(&p - anchors.data()) + " is not finite " +
             FormatVec3(p) + "; dropped");
      continue;
    }
    anchors_.push_back(Anchor{p, Vec3(), Vec3(), 0.0f, false});
  }
}

// Returns false so that a setter can refuse in one statement. The methods here do not clear the
// message on success, so it says something only after a failure.
bool BezierPath::Reject(std::string message) {
  lastError_ = std::move(message);
  return false;
}

bool BezierPath::CheckIndex(std::size_t index, const char* operation) {
  if (index < anchors_.size()) return true;
  return Reject(std::string("BezierPath::") + operation + ": anchor index " + std::to_string(index) +
                " is out of range (" + std::to_string(anchors_.size()) + " anchors)");
}

Vec3 BezierPath::GetAnchor(std::size_t index) const {
  if (index >= anchors_.size()) return Vec3();
  return anchors_[index].position;
}

bool BezierPath::SetAnchor(std::size_t index, const Vec3& position) {
  if (!CheckIndex(index, "SetAnchor")) return false;
  if (!IsFinite(position)) return Reject("BezierPath::SetAnchor: position " + FormatVec3(position) + " is not finite");
  if (anchors_[index].position == position) return true;
  anchors_[index].position = position;
  Touch();
  return true;
}

bool BezierPath::AddAnchor(const Vec3& position) { return InsertAnchor(anchors_.size(), position); }

// An index equal to the anchor count appends, which is why CheckIndex is not used. The new anchor
// starts with automatic handles and no roll.
bool BezierPath::InsertAnchor(std::size_t index, const Vec3& position) {
  if (index > anchors_.size()) {
    return Reject("BezierPath::InsertAnchor: index " + std::to_string(index) + " is out of range (" +
                  std::to_string(anchors_.size()) + " anchors)");
  }
  if (!IsFinite(position)) return Reject("BezierPath::InsertAnchor: position " + FormatVec3(position) + " is not finite");
  anchors_.insert(anchors_.begin() + static_cast<std::ptrdiff_t>(index), Anchor{position, Vec3(), Vec3(), 0.0f, false});
  Touch();
  return true;
}

bool BezierPath::RemoveAnchor(std::size_t index) {
  if (!CheckIndex(index, "RemoveAnchor")) return false;
  anchors_.erase(anchors_.begin() + static_cast<std::ptrdiff_t>(index));
  Touch();
  return true;
}

bool BezierPath::SetAnchors(const std::vector<Vec3>& positions) {
  // Every position is checked before the first change, so a bad one cannot leave half a list.
  // Success discards all earlier handles and rolls.
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (!IsFinite(positions[i])) {
      return Reject("BezierPath::SetAnchors: anchor " + std::to_string(i) + " is not finite " +
                    FormatVec3(positions[i]) + "; path left unchanged");
    }
  }
  anchors_.clear();
  for (const Vec3& p : positions) anchors_.push_back(Anchor{p, Vec3(), Vec3(), 0.0f, false});
  Touch();
  return true;
}

void BezierPath::Clear() {
  if (anchors_.empty()) return;
  anchors_.clear();
  Touch();
}

bool BezierPath::SetHandles(std::size_t index, const Vec3& inOffset, const Vec3& outOffset) {
  if (!CheckIndex(index, "SetHandles")) return false;
  if (!IsFinite(inOffset) || !IsFinite(outOffset)) {
    return Reject("BezierPath::SetHandles: handles " + FormatVec3(inOffset) + " " + FormatVec3(outOffset) +
                  " of anchor " + std::to_string(index) + " are not finite");
  }
  Anchor& a = anchors_[index];
  // The explicitHandles test matters for zero offsets: an automatic anchor also stores zeros, but
  // its effective handles usually differ, so the switch to explicit must not count as unchanged.
  if (a.explicitHandles && a.inOffset == inOffset && a.outOffset == outOffset) return true;
  a.inOffset = inOffset;
  a.outOffset = outOffset;
  a.explicitHandles = true;
  Touch();
  return true;
}

bool BezierPath::SetAutomaticHandles(std::size_t index) {
  if (!CheckIndex(index, "SetAutomaticHandles")) return false;
  Anchor& a = anchors_[index];
  if (!a.explicitHandles) return true;
  a.explicitHandles = false;
  a.inOffset = Vec3();
  a.outOffset = Vec3();
  Touch();
  return true;
}

bool BezierPath::HasExplicitHandles(std::size_t index) const {
  return index < anchors_.size() && anchors_[index].explicitHandles;
}

Vec3 BezierPath::GetInHandle(std::size_t index) const {
  if (index >= anchors_.size()) return Vec3();
  return EffectiveHandle(index, false);
}

Vec3 BezierPath::GetOutHandle(std::size_t index) const {
  if (index >= anchors_.size()) return Vec3();
  return EffectiveHandle(index, true);
}

bool BezierPath::SetAutoHandleScale(float fraction) {
  if (!std::isfinite(fraction) || fraction < 0.0f || fraction > 1.0f) {
    return Reject("BezierPath::SetAutoHandleScale: " + FormatFloat(fraction) + " is outside 0..1");
  }
  if (fraction == autoHandleScale_) return true;
  autoHandleScale_ = fraction;
  Touch();
  return true;
}

void BezierPath::SetClosed(bool closed) {
  if (closed == closed_) return;
  closed_ = closed;
  Touch();
}

bool BezierPath::SetUp(const Vec3& up) {
  const float length = IsFinite(up) ? glm::length(up) : 0.0f;
  if (!(length > kTinyLength) || !std::isfinite(length)) {
    return Reject("BezierPath::SetUp: up " + FormatVec3(up) + " is zero or not finite");
  }
  const Vec3 unit = up / length;
  if (unit == up_) return true;
  up_ = unit;
  Touch();
  return true;
}

float BezierPath::GetRoll(std::size_t index) const {
  if (index >= anchors_.size()) return 0.0f;
  return anchors_[index].roll;
}

bool BezierPath::SetRoll(std::size_t index, float degrees) {
  if (!CheckIndex(index, "SetRoll")) return false;
  if (!std::isfinite(degrees)) return Reject("BezierPath::SetRoll: roll " + FormatFloat(degrees) + " is not finite");
  if (anchors_[index].roll == degrees) return true;
  anchors_[index].roll = degrees;
  Touch();
  return true;
}

std::size_t BezierPath::segmentCount() const {
  if (anchors_.size() < 2) return 0;
  // A closed path adds the segment from the last anchor back to the first: four anchors give 3
  // segments open and 4 closed.
  return closed_ ? anchors_.size() : anchors_.size() - 1;
}

Vec3 BezierPath::InteriorAutoHandle(std::size_t index, bool outgoing) const {
  const std::size_t n = anchors_.size();
  const Vec3 a = anchors_[index].position;
  // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at anchor 0.
  const Vec3 toPrev = anchors_[(index + n - 1) % n].position - a;
  const Vec3 toNext = anchors_[(index + 1) % n].position - a;
  const float prevLength = glm::length(toPrev);
  const float nextLength = glm::length(toNext);
  // Each handle scales with the distance to the neighbour on its own side. With a scale of 0.25
  // and the previous and next anchors 4 and 2 units away, the incoming handle is 1 long and the
  // outgoing one 0.5.
  const float length = autoHandleScale_ * (outgoing ? nextLength : prevLength);
  if (length <= 0.0f) return Vec3();

  Vec3 direction;
  if (prevLength <= kTinyLength) {
    direction = toNext / nextLength;
  } else if (nextLength <= kTinyLength) {
    direction = -toPrev / prevLength;
  } else {
    // The two unit vectors weigh equally, so the tangent depends on the neighbours' directions and
    // not on their distances. With the previous anchor towards -x and the next towards +z, it is
    // (0.71, 0, 0.71) once normalized.
    direction = toNext / nextLength - toPrev / prevLength;
    const float d = glm::length(direction);
    if (d > 1e-4f) {
      direction /= d;
    } else {
      // A hairpin (both neighbours on the same side): turn sideways about the path's up, so a
      // closed path of two anchors becomes an oval rather than a line folded on itself.
      const Vec3 unitNext = toNext / nextLength;
      // At the two anchors of a closed pair `unitNext` is opposite, so `side` flips too and the
      // two segments bulge to opposite sides.
      const Vec3 side = glm::cross(up_, unitNext);
      direction = glm::length(side) > 1e-4f ? glm::normalize(side) : AnyPerpendicular(unitNext);
    }
  }
  return outgoing ? direction * length : -direction * length;
}

Vec3 BezierPath::AutoHandle(std::size_t index, bool outgoing) const {
  const std::size_t n = anchors_.size();
  if (n < 2) return Vec3();
  const bool isEnd = !closed_ && (index == 0 || index == n - 1);
  if (!isEnd) return InteriorAutoHandle(index, outgoing);

  // An end of an open path: aim at the neighbour's near control point. The neighbour of a
  // two-anchor path is an end too, so there aim at the neighbour itself (a straight line).
  const bool first = index == 0;
  const std::size_t neighbour = first ? 1 : n - 2;
  const Vec3 a = anchors_[index].position;
  const Vec3 b = anchors_[neighbour].position;
  const float distance = glm::length(b - a);
  if (distance <= kTinyLength) return Vec3();
  Vec3 target = b;
  // For the first anchor this is the neighbour's incoming handle, for the last its outgoing one.
  // With more than two anchors the neighbour is interior, so the call does not come back here;
  // with two, each end would ask the other without end.
  if (n > 2) target = b + EffectiveHandle(neighbour, !first);
  Vec3 direction = target - a;
  const float d = glm::length(direction);
  // The target can land on the anchor itself when the neighbour's handle reaches back that far;
  // the plain direction to the neighbour then serves.
  direction = d > kTinyLength ? direction / d : (b - a) / distance;
  // The handle that leads into the path is the one that matters; the other mirrors it.
  const Vec3 inward = direction * (autoHandleScale_ * distance);
  const bool leadsIn = first ? outgoing : !outgoing;
  return leadsIn ? inward : -inward;
}

Vec3 BezierPath::EffectiveHandle(std::size_t index, bool outgoing) const {
  const Anchor& a = anchors_[index];
  if (a.explicitHandles) return outgoing ? a.outOffset : a.inOffset;
  return AutoHandle(index, outgoing);
}

std::array<Vec3, 4> BezierPath::GetSegment(std::size_t segment) const {
  // Out of range gives four zero points, so GetPoint then returns the origin and GetDerivative
  // zero.
  if (segment >= segmentCount()) return {};
  const std::size_t n = anchors_.size();
  const std::size_t next = (segment + 1) % n;
  const Vec3 p0 = anchors_[segment].position;
  const Vec3 p3 = anchors_[next].position;
  return {p0, p0 + EffectiveHandle(segment, true), p3 + EffectiveHandle(next, false), p3};
}

Vec3 BezierPath::GetPoint(std::size_t segment, float t) const {
  const std::array<Vec3, 4> c = GetSegment(segment);
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  return c[0] * (u * u * u) + c[1] * (3.0f * u * u * t) + c[2] * (3.0f * u * t * t) + c[3] * (t * t * t);
}

Vec3 BezierPath::GetDerivative(std::size_t segment, float t) const {
  const std::array<Vec3, 4> c = GetSegment(segment);
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  // The result is not unit length. For control points at 0, 1, 2 and 3 on an axis it is 3 at every
  // t; with a zero outgoing handle it is zero at t 0.
  return (c[1] - c[0]) * (3.0f * u * u) + (c[2] - c[1]) * (6.0f * u * t) + (c[3] - c[2]) * (3.0f * t * t);
}

}  // namespace platform
