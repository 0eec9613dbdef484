/*
 * Blends transforms between the start and end poses of the last fixed step, for drawing only.
 * During a step `OnStepPoseChanging` records starting poses, and `OnStepEnd` turns them into the
 * blend list. Before drawing, `Prepare` fills `local_` with blended local poses and `world_` with
 * matrices for their subtrees, which `WorldMatrix` then looks up. Until `Prepare` has run,
 * `Position` and `Rotation` work out a single chain of parents instead. Both routes share
 * `BlendedLocal`, which keeps their answers alike.
 */
#include "platform/render/DrawnPoses.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Mathf.h"

namespace platform {
namespace {

glm::mat4 Compose(const LocalPose& pose) {
  glm::mat4 m = glm::mat4_cast(pose.rotation);
  // Scaling the rotation's columns equals rotation * scale, so a point is scaled, then turned,
  // then moved by the last column.
  m[0] *= pose.scale.x;
  m[1] *= pose.scale.y;
  m[2] *= pose.scale.z;
  m[3] = glm::vec4(pose.position, 1.0f);
  return m;
}

}  // namespace

DrawnPoses::DrawnPoses(Engine& engine) : engine_(engine) { engine_.SetStepPoseWatcher(this); }

DrawnPoses::~DrawnPoses() {
  // Another watcher may have been set since; only our own registration is taken back. The engine
  // must outlive this object.
  if (engine_.stepPoseWatcher() == this) engine_.SetStepPoseWatcher(nullptr);
}

LocalPose DrawnPoses::PoseOf(const Transform& transform) {
  return {transform.localPosition(), transform.localRotation(), transform.localScale()};
}

void DrawnPoses::OnStepPoseChanging(Transform& transform) {
  // Only the first change in a step is recorded, so this must be called before the new value is
  // written. Later calls for the same transform find the entry and return.
  const auto [at, added] = movingIndex_.try_emplace(&transform, moving_.size());
  if (!added) return;
  Transform* parent = transform.parent();
  // The parent flag tells a transform that had no parent from one whose parent has since been
  // destroyed, as both give a null reference.
  moving_.push_back({Ref<Transform>(&transform), Ref<Transform>(parent), parent != nullptr, PoseOf(transform)});
}

void DrawnPoses::OnStepEnd() {
  // Replaced even when the step moved nothing, so a transform that has come to rest stops being
  // blended.
  blends_.clear();
  for (const Moving& m : moving_) {
    const Transform* t = m.transform.Get();
    if (!t) continue;  // destroyed during the step
    const LocalPose to = PoseOf(*t);
    if (to == m.start) continue;
    const bool sameParent = t->parent() == m.parent.Get() && (t->parent() != nullptr) == m.hasParent;
    // The limits themselves still blend: a move of 5 units is smoothed, one of 5.1 is a placement.
    // Placements stay in the list but `BlendedLocal` refuses them.
    const bool placed = !sameParent || Distance(m.start.position, to.position) > kMaxStepDistance ||
                        Angle(m.start.rotation, to.rotation) > kMaxStepAngle;
    blends_.push_back({m.transform, m.parent, m.hasParent, m.start, to, placed});
  }
  moving_.clear();
  movingIndex_.clear();
  local_.clear();
  world_.clear();
  prepared_ = false;
}

std::size_t DrawnPoses::blendedCount() const {
  return static_cast<std::size_t>(std::count_if(blends_.begin(), blends_.end(), [](const Blend& b) {
    return !b.placed && b.transform.Get();
  }));
}

float DrawnPoses::Fraction() const { return std::clamp(engine_.clock().stepFraction, 0.0f, 1.0f); }

bool DrawnPoses::BlendedLocal(const Blend& b, float t, LocalPose& drawn) {
  const Transform* transform = b.transform.Get();
  if (!transform || b.placed || !transform->gameObject()->activeInHierarchy()) return false;
  // Moved to another parent since the step: its local values mean something else now.
  if (transform->parent() != b.parent.Get() || (transform->parent() != nullptr) != b.hasParent) return false;
  const LocalPose now = PoseOf(*transform);
  drawn = now;
  // A value is blended only while it equals exactly what the step left. If the step moved x from 0
  // to 1, fraction 0.25 draws 0.25; if later code set x to 3, it draws 3.
  if (now.position == b.to.position) drawn.position = Lerp(b.from.position, b.to.position, t);
  if (now.rotation == b.to.rotation) drawn.rotation = Slerp(b.from.rotation, b.to.rotation, t);
  if (now.scale == b.to.scale) drawn.scale = Lerp(b.from.scale, b.to.scale, t);
  return drawn != now;
}

void DrawnPoses::Prepare() {
  local_.clear();
  world_.clear();
  // Set before the early return: an empty `world_` then means that transforms are drawn at their
  // own matrices.
  prepared_ = true;
  if (!enabled_ || blends_.empty()) return;
  const float t = Fraction();
  for (const Blend& b : blends_) {
    LocalPose drawn;
    if (BlendedLocal(b, t, drawn)) local_.emplace(b.transform.Get(), drawn);
  }
  // Each subtree once, from its highest blended transform down.
  for (const auto& [transform, pose] : local_) {
    bool under = false;
    // A transform under another blended one is skipped, since the walk from that ancestor reaches
    // it. For a blended body with a blended arm, only the body starts a walk.
    for (const Transform* up = transform->parent(); up && !under; up = up->parent()) under = local_.contains(up);
    if (under) continue;
    const Transform* parent = transform->parent();
    DrawSubtree(*transform, parent ? parent->localToWorldMatrix() : glm::mat4(1.0f));
  }
}

void DrawnPoses::DrawSubtree(const Transform& node, const glm::mat4& parentWorld) {
  const auto blended = local_.find(&node);
  // Unblended descendants keep their own local pose but are still stored, because their world
  // matrix follows the blended ancestor.
  const glm::mat4 world = parentWorld * Compose(blended != local_.end() ? blended->second : PoseOf(node));
  world_[&node] = world;
  for (int i = 0; i < node.childCount(); ++i) {
    const Transform* child = node.GetChild(i);
    if (child->gameObject()->activeInHierarchy()) DrawSubtree(*child, world);
  }
}

bool DrawnPoses::WorldMatrixAlone(const Transform& transform, glm::mat4& world) const {
  if (!enabled_ || blends_.empty() || !transform.gameObject()->activeInHierarchy()) return false;
  // The chain from `transform` up, each with its blended local pose if it has one; the
  // matrix is then built down from the highest blended one, as `Prepare` builds a subtree.
  struct Link {
    const Transform* node;
    LocalPose pose;
  };
  std::vector<Link> chain;
  std::size_t top = 0;  // one past the highest blended link
  const float t = Fraction();
  for (const Transform* node = &transform; node; node = node->parent()) {
    Link& link = chain.emplace_back(Link{node, PoseOf(*node)});
    const auto blend = std::find_if(blends_.begin(), blends_.end(),
                                    [node](const Blend& b) { return b.transform.Get() == node; });
    // Ends as the highest blended link. For gun, turret and body at 0, 1 and 2 with only the body
    // blended, `top` is 3. The product then starts at the body's parent and runs body, turret,
    // gun.
    if (blend != blends_.end() && BlendedLocal(*blend, t, link.pose)) top = chain.size();
  }
  if (top == 0) return false;
  const Transform* parent = chain[top - 1].node->parent();
  world = parent ? parent->localToWorldMatrix() : glm::mat4(1.0f);
  // Testing before decrementing visits `top - 1` down to 0 without wrapping the unsigned index.
  for (std::size_t i = top; i-- > 0;) world = world * Compose(chain[i].pose);
  return true;
}

const glm::mat4& DrawnPoses::WorldMatrix(const Transform& transform) const {
  // A reference into `world_` lasts only until the next `Prepare`, `Clear` or `OnStepEnd`, so copy
  // the matrix to keep it longer.
  if (world_.empty()) return transform.localToWorldMatrix();
  const auto found = world_.find(&transform);
  return found != world_.end() ? found->second : transform.localToWorldMatrix();
}

Vec3 DrawnPoses::Position(const Transform& transform) const {
  if (prepared_) return Vec3(WorldMatrix(transform)[3]);
  glm::mat4 world;
  return WorldMatrixAlone(transform, world) ? Vec3(world[3]) : Vec3(transform.localToWorldMatrix()[3]);
}

Quat DrawnPoses::Rotation(const Transform& transform) const {
  glm::mat4 world;
  if (prepared_) {
    if (!world_.contains(&transform)) return transform.rotation();
    world = WorldMatrix(transform);
  } else if (!WorldMatrixAlone(transform, world)) {
    return transform.rotation();
  }
  const auto axis = [&world](int i) {
    const Vec3 v(world[i]);
    const float length = glm::length(v);
    // Dividing by the column's length takes the scale out; a column flattened by zero scale is
    // left alone to avoid dividing by zero.
    return length > 1e-12f ? v / length : v;
  };
  return glm::normalize(glm::quat_cast(glm::mat3(axis(0), axis(1), axis(2))));
}

}  // namespace platform
