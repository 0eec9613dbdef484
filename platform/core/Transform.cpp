/*
 * Keeps each object's local pose as the stored truth and derives the world pose from the parent
 * chain when asked. A change goes through WillMove, then the write to the local value, then
 * Invalidate, which marks this transform and everything below it stale. World readers go through
 * UpdateCache, which brings the parent up to date first. The world setters convert their value
 * into the parent's frame and store the local result. Parent and child links are raw pointers kept
 * in step by AttachChild and DetachChild.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace platform {
namespace {
// Shared by all transforms, so two changes never carry the same number. It is not atomic: poses
// must be changed from one thread at a time.
std::uint64_t g_versionCounter = 0;

// Builds translation * rotation * scale: scaling the columns of the rotation matrix makes a point
// be scaled first, then turned, then moved.
glm::mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

// A parent scale of zero cannot be divided out, so the value comes back undivided: 6 over 2 gives
// 3, 6 over 0 gives 6.
float SafeDivide(float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; }
}  // namespace

Transform::~Transform() = default;

// Goes down the whole subtree even where a child is already dirty, because every descendant needs
// a new version for the caches that compare it.
void Transform::Invalidate() {
  dirty_ = true;
  inverseDirty_ = true;
  version_ = ++g_versionCounter;
  for (Transform* child : children_) child->Invalidate();
}

// Must run before the local value is written, so that the watcher still sees the old pose. Outside
// a fixed step, or without an engine, nobody is told.
void Transform::WillMove() {
  const Scene* scene = gameObject()->scene();
  Engine* engine = scene ? scene->engine() : nullptr;
  if (!engine || !engine->clock().inFixedStep) return;
  if (StepPoseWatcher* watcher = engine->stepPoseWatcher()) watcher->OnStepPoseChanging(*this);
}

// A clean transform has clean ancestors, since Invalidate marks everything below a change; that is
// why the early return needs no look at the parent.
void Transform::UpdateCache() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->UpdateCache();
    localToWorld_ = parent_->localToWorld_ * Compose(localPosition_, localRotation_, localScale_);
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    localToWorld_ = Compose(localPosition_, localRotation_, localScale_);
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

Vec3 Transform::position() const {
  UpdateCache();
  return Vec3(localToWorld_[3]);
}

// For a parent at (10, 0, 0) with scale 2 and no rotation, world (14, 0, 0) is stored as local (2,
// 0, 0).
void Transform::SetPosition(const Vec3& value) {
  if (parent_) {
    SetLocalPosition(Vec3(parent_->worldToLocalMatrix() * glm::vec4(value, 1.0f)));
  } else {
    SetLocalPosition(value);
  }
}

void Transform::SetLocalPosition(const Vec3& value) {
  WillMove();
  localPosition_ = value;
  Invalidate();
}

Quat Transform::rotation() const {
  UpdateCache();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& value) {
  if (parent_) {
    SetLocalRotation(glm::inverse(parent_->rotation()) * value);
  } else {
    SetLocalRotation(value);
  }
}

void Transform::SetLocalRotation(const Quat& value) {
  WillMove();
  // Compose expects a unit quaternion; normalising here also stops rounding errors from building
  // up over repeated Rotate calls.
  localRotation_ = glm::normalize(value);
  Invalidate();
}

Vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
Vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

void Transform::SetLocalScale(const Vec3& value) {
  WillMove();
  localScale_ = value;
  Invalidate();
}

Vec3 Transform::lossyScale() const {
  UpdateCache();
  return worldScale_;
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  WillMove();
  if (parent_) {
    localPosition_ = Vec3(parent_->worldToLocalMatrix() * glm::vec4(position, 1.0f));
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * rotation);
  } else {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
  }
  Invalidate();
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
void Transform::SetForward(const Vec3& direction) { SetRotation(LookRotation(direction, Vec3(0, 1, 0))); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    LogWarning("SetParent: \"" + gameObject()->name() + "\" cannot become a child of its own descendant \"" +
        parent->gameObject()->name() + "\"");
    return;
  }
  if (parent && parent->gameObject()->scene() != gameObject()->scene()) {
    LogWarning("SetParent: \"" + gameObject()->name() + "\" and \"" + parent->gameObject()->name() +
        "\" belong to different scenes");
    return;
  }
  WillMove();
  // The pose in the world under the old parent, when it is to be kept under the new one.
  Vec3 worldPosition(0.0f);
  Quat worldRotation(1.0f, 0.0f, 0.0f, 0.0f);
  Vec3 worldScale(1.0f);
  if (worldPositionStays) {
    // Read before the links change: a stale cache would otherwise be computed under the new
    // parent.
    worldPosition = position();
    worldRotation = rotation();
    worldScale = lossyScale();
  }
  if (parent_) parent_->DetachChild(this);
  if (parent) parent->AttachChild(this, parent->childCount());
  if (worldPositionStays) {
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1.0f);
    // Divided axis by axis, so world scale 6 under a parent scale of 2 becomes local 3.
    localScale_ = Vec3(SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z));
    Invalidate();
    SetPositionAndRotation(worldPosition, worldRotation);
  } else {
    Invalidate();
  }
  // Whether the object is active in the hierarchy depends on the new parent. Without an engine the
  // parent's state is passed in here; a root counts as having an active parent.
  GameObject* object = gameObject();
  if (Engine* engine = object->scene()->engine()) {
    engine->RefreshActive(*object);
  } else {
    object->RefreshTemplateActive(!parent_ || parent_->gameObject()->activeInHierarchy());
  }
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Takes the first child with each name and does not go back: if two children are called A and only
// the second holds B, "A/B" gives null. An empty path also gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (child->gameObject()->name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Taken out first, so the index counts the remaining siblings: moving A to 1 in A, B, C gives B,
  // A, C. The clamp also lets SetAsLastSibling pass the full count.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

void Transform::DetachChildren() {
  // A copy, because each SetParent call removes the child from children_ during the loop.
  const std::vector<Transform*> children = children_;
  for (Transform* child : children) child->SetParent(nullptr, true);
}

void Transform::Translate(const Vec3& translation, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vec3& eulers, Space relativeTo) {
  const Quat turn = Euler(eulers);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float angle, Space relativeTo) {
  const Quat turn = AngleAxis(angle, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float angle) {
  const Quat turn = AngleAxis(angle, axis);
  SetPositionAndRotation(point + turn * (position() - point), turn * rotation());
}

void Transform::LookAt(const Vec3& worldPosition, const Vec3& worldUp) {
  const Vec3 direction = worldPosition - position();
  // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vec3& worldUp) { LookAt(target.position(), worldUp); }

Vec3 Transform::TransformPoint(const Vec3& point) const {
  return Vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& point) const {
  return Vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& direction) const { return rotation() * direction; }
Vec3 Transform::InverseTransformDirection(const Vec3& direction) const {
  return glm::inverse(rotation()) * direction;
}

Vec3 Transform::TransformVector(const Vec3& vector) const {
  return Vec3(localToWorldMatrix() * glm::vec4(vector, 0.0f));
}

Vec3 Transform::InverseTransformVector(const Vec3& vector) const {
  return Vec3(worldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateCache();
  return localToWorld_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  UpdateCache();
  if (inverseDirty_) {
    worldToLocal_ = glm::inverse(localToWorld_);
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

// Links only: the child must already be off its old parent, and the caller has to invalidate it,
// as SetParent does.
void Transform::AttachChild(Transform* child, int index) {
  child->parent_ = this;
  index = std::clamp(index, 0, childCount());
  children_.insert(children_.begin() + index, child);
}

void Transform::DetachChild(Transform* child) {
  // Looked for from the end: a child that leaves is most often the one that came last (an
  // object taken back out of a pool that holds many).
  const auto found = std::find(children_.rbegin(), children_.rend(), child);
  // A reverse iterator's base() is one element further on. For B in A, B, C, found.base() is C and
  // next(found).base() is B, the element to erase.
  if (found != children_.rend()) children_.erase(std::next(found).base());
  child->parent_ = nullptr;
}

}  // namespace platform
