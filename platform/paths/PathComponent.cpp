/*
 * Turns a component's described fields into a Bézier path and, on demand, into a world-space
 * vertex path. ApplyFields pushes the fields into bezier_, and path() compares version numbers to
 * bring vertex_ up to date before handing it out. An edit or a move of the object therefore shows
 * only after the next path() call.
 */
#include "platform/paths/PathComponent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Text.h"

namespace platform {

void PathHandle::Describe(Fields<PathHandle>& f) {
  f.Field("anchor", &PathHandle::anchor).Range(0, kMaxPathAnchors - 1)
      .Field("in", &PathHandle::in).Range(-kMaxPathCoordinate, kMaxPathCoordinate)
      .Field("out", &PathHandle::out).Range(-kMaxPathCoordinate, kMaxPathCoordinate);
}

void PathComponent::Describe(Fields<PathComponent>& f) {
  f.Field("anchors", &PathComponent::anchors).MaxCount(kMaxPathAnchors).Range(-kMaxPathCoordinate, kMaxPathCoordinate)
      .Field("handles", &PathComponent::handles).MaxCount(kMaxPathAnchors)
      .Field("rolls", &PathComponent::rolls).MaxCount(kMaxPathAnchors)
      .Field("closed", &PathComponent::closed)
      .Field("up", &PathComponent::up)
      .Field("spacing", &PathComponent::spacing).Above(0).Max(10000)
      .Field("angleError", &PathComponent::angleError).Above(0).Max(180)
      .Apply(&PathComponent::ApplyFields);
}

std::string PathComponent::ApplyFields() {
  std::string why;
  // The anchors go first because SetAnchors makes all handles automatic and all rolls 0; the
  // handles and rolls below are laid on top of that.
  bezier_.SetAnchors(anchors);
  bezier_.SetClosed(closed);
  if (!bezier_.SetUp(up)) why = "field \"up\": " + FormatVec3(up) + " is zero";
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const PathHandle& h = handles[i];
    // A negative index is caught before the cast, which would turn it into a huge unsigned one.
    if (h.anchor >= 0 && bezier_.SetHandles(static_cast<std::size_t>(h.anchor), h.in, h.out)) continue;
    if (why.empty()) {
      why = "field \"handles\": element " + std::to_string(i) + ": anchor " + std::to_string(h.anchor) +
            " is not one of the " + std::to_string(anchors.size()) + " anchors";
    }
  }
  if (rolls.size() > anchors.size() && why.empty()) {
    why = "field \"rolls\": holds " + std::to_string(rolls.size()) + " rolls for " + std::to_string(anchors.size()) +
          " anchors";
  }
  for (std::size_t i = 0; i < rolls.size() && i < anchors.size(); ++i) bezier_.SetRoll(i, rolls[i]);
  return why;
}

void PathComponent::SetAnchors(const std::vector<Vec3>& points, bool isClosed) {
  anchors = points;
  closed = isClosed;
  const std::string why = ApplyFields();
  if (!why.empty()) LogWarning("PathComponent on \"" + name() + "\": " + why + "; ignored");
}

// Edits made through this reference do not reach the data fields, so a later ApplyFields puts the
// fields' shape back.
BezierPath& PathComponent::bezierPath() { return bezier_; }

const VertexPath& PathComponent::path() {
  if (vertex_.sourceVersion() != bezier_.version()) {
    // Build records the source version even when it fails, so a bad path warns once per change and
    // not per query.
    if (!vertex_.Build(bezier_, {spacing, angleError}) && bezier_.anchorCount() >= 2) {
      LogWarning("PathComponent on \"" + name() + "\": " + vertex_.lastError());
    }
  }
  const Transform* t = transform();
  // placed_ forces the first placement, whatever version the transform starts with.
  if (!placed_ || placedVersion_ != t->version()) {
    vertex_.SetLocalToWorld(t->localToWorldMatrix());
    placedVersion_ = t->version();
    placed_ = true;
  }
  return vertex_;
}

}  // namespace platform
