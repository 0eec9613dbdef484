#include "platform/paths/PathComponent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

void PathHandle::Describe(Fields<PathHandle>& f) {
  f.Field("anchor", &PathHandle::anchor).Field("in", &PathHandle::in).Field("out", &PathHandle::out);
}

void PathComponent::Describe(Fields<PathComponent>& f) {
  f.Field("anchors", &PathComponent::anchors)
      .Field("handles", &PathComponent::handles)
      .Field("rolls", &PathComponent::rolls)
      .Field("closed", &PathComponent::closed)
      .Field("up", &PathComponent::up)
      .Field("spacing", &PathComponent::spacing)
      .Field("angleError", &PathComponent::angleError)
      .Apply(&PathComponent::ApplyFields);
}

void PathComponent::ApplyFields() {
  bezier_.SetAnchors(anchors);
  bezier_.SetClosed(closed);
  if (!bezier_.SetUp(up)) Log("PathComponent: " + bezier_.lastError());
  for (const PathHandle& h : handles) {
    if (h.anchor < 0 || !bezier_.SetHandles(static_cast<std::size_t>(h.anchor), h.in, h.out)) {
      Log("PathComponent: handle for anchor " + std::to_string(h.anchor) + " ignored: there are " +
          std::to_string(anchors.size()) + " anchors");
    }
  }
  for (std::size_t i = 0; i < rolls.size() && i < anchors.size(); ++i) bezier_.SetRoll(i, rolls[i]);
}

void PathComponent::SetAnchors(const std::vector<Vec3>& points, bool isClosed) {
  anchors = points;
  closed = isClosed;
  ApplyFields();
}

BezierPath& PathComponent::bezierPath() { return bezier_; }

const VertexPath& PathComponent::path() {
  if (vertex_.sourceVersion() != bezier_.version()) {
    if (!vertex_.Build(bezier_, {spacing, angleError}) && bezier_.anchorCount() >= 2) {
      Log("PathComponent on \"" + name() + "\": " + vertex_.lastError());
    }
  }
  const Transform* t = transform();
  if (!placed_ || placedVersion_ != t->version()) {
    vertex_.SetLocalToWorld(t->localToWorldMatrix());
    placedVersion_ = t->version();
    placed_ = true;
  }
  return vertex_;
}

}  // namespace platform
