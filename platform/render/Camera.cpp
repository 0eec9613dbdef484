/*
 * Turns a camera object's pose and lens fields into view and projection matrices, and uses them to
 * convert between world points and screen pixels. The matrices are worked out anew on each call,
 * so a changed field or transform shows at once. Camera space keeps z positive in front, and
 * `kFlipZ` bridges to GL's opposite sign. While enabled, a camera is registered with the
 * `RenderSystem`, whose list `main` and `allCameras` read. Clip planes and field of view are
 * clamped where they are used, and corrected for good in `AfterFieldsSet`.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/math/Text.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {
// Camera space (left-handed, z forward) and GL eye space (right-handed, looking down -z)
// differ by the sign of z.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), Vec3(1, 1, -1));
}  // namespace

Camera::~Camera() {
  // Covers a camera destroyed while still registered; after `OnDisable` the pointer is null and
  // nothing is left to undo.
  if (system_) system_->Remove(*this);
}

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  RenderSystem* system = engine->GetSystem<RenderSystem>();
  if (!system) return nullptr;
  for (Camera* camera : system->cameras())
    if (camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  Engine* engine = Engine::Current();
  RenderSystem* system = engine ? engine->GetSystem<RenderSystem>() : nullptr;
  if (!system) return {};
  std::vector<Camera*> out = system->cameras();
  // Sorts a separate vector, so the system's list keeps its order; cameras of equal depth stay in
  // that order.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

float Camera::aspect() const {
  // The height is at least 1 so a zero-height window does not divide by zero. Casting first keeps
  // the fraction: 1920 by 1080 gives 1.78, not 1.
  return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

float Camera::clampedFieldOfView() const { return std::clamp(fieldOfView, 1.0f, 179.0f); }

glm::mat4 Camera::worldToCameraMatrix() const {
  // The inverse of the camera's pose without scale: a scaled camera object sees the same.
  const Transform& t = *transform();
  const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
  // Multiplies as rotation * translation, so a point is first moved relative to the camera and
  // then turned. The conjugate is the inverse only for a unit quaternion. An unturned camera at z
  // = -10 sees the world origin at z = 10.
  return glm::translate(rotation, -t.position());
}

glm::mat4 Camera::glProjectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Far stays at least 0.1% beyond near, since the projection divides by their difference: near
  // 0.3 with far 0.1 uses 0.3003.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspectiveRH_NO(glm::radians(clampedFieldOfView()), aspect(), nearPlane, farPlane);
}

glm::mat4 Camera::glViewMatrix() const { return kFlipZ * worldToCameraMatrix(); }

glm::mat4 Camera::GlViewMatrix(const Vec3& position, const Quat& rotation) {
  // Must stay the same formula as `worldToCameraMatrix`, or cameras drawn from a given pose would
  // disagree with the screen conversions.
  return kFlipZ * glm::translate(glm::mat4_cast(glm::conjugate(rotation)), -position);
}

// The flip here undoes the one in `glViewMatrix`, so both matrix pairs take a world point to the
// same clip position.
glm::mat4 Camera::projectionMatrix() const { return glProjectionMatrix() * kFlipZ; }

Vec3 Camera::WorldToScreenPoint(const Vec3& position) const {
  const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(position, 1.0f);
  const glm::vec4 clip = projectionMatrix() * eye;
  // A point on the camera plane has no screen position; keep it finite.
  const float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  // Maps -1..1 to 0..width: 0 lands on pixel 960 of 1920. Behind the camera w is negative and x
  // and y come out mirrored, so check that z is positive before using them.
  const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(Screen::width());
  const float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(Screen::height());
  return {x, y, eye.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& position) const {
  // Half the view's height at distance 1: about 0.577 for 60 degrees, so 5.77 at distance 10. This
  // undoes the projection without inverting a matrix.
  const float halfHeight = std::tan(glm::radians(clampedFieldOfView()) * 0.5f);
  const float ndcX = position.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
  const float ndcY = position.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
  const Vec3 local(ndcX * halfHeight * aspect() * position.z, ndcY * halfHeight * position.z, position.z);
  return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& position) const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const Vec3 onNear = ScreenToWorldPoint(Vec3(position, nearPlane));
  // A second point at twice the depth lies on the same line of sight, so the difference gives the
  // direction.
  const Vec3 onFar = ScreenToWorldPoint(Vec3(position, nearPlane * 2.0f));
  return {onNear, glm::normalize(onFar - onNear)};
}

void Camera::OnEnable() {
  system_ = RenderSystem::For(*this);
  if (system_) system_->Add(*this);
}

void Camera::OnDisable() {
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

std::string Camera::AfterFieldsSet() {
  std::string why;
  // Written as negated comparisons so that NaN fails them too. Both planes are replaced together,
  // because one default could still clash with the other's value.
  if (!(nearClipPlane > 0.0f) || !(farClipPlane > nearClipPlane)) {
    why = "field \"farClipPlane\": " + FormatFloat(farClipPlane) + " must lie beyond nearClipPlane " +
          FormatFloat(nearClipPlane) + " (using 0.3 and 1000)";
    nearClipPlane = 0.3f;
    farClipPlane = 1000.0f;
  }
  // The fields are public: code may have written anything before a copy.
  if (!(fieldOfView >= 1.0f && fieldOfView <= 179.0f)) {
    why += (why.empty() ? "" : "; ") + std::string("field \"fieldOfView\": must be 1..179, found ") +
           FormatFloat(fieldOfView) + " (using 60)";
    fieldOfView = 60.0f;
  }
  return why;
}

void Camera::Describe(Fields<Camera>& fields) {
  fields.Field("fieldOfView", &Camera::fieldOfView).Range(1, 179)
      .Field("backgroundColor", &Camera::backgroundColor).Range(0, 1)
      .Field("depth", &Camera::depth)
      .Field("nearClipPlane", &Camera::nearClipPlane).Above(0)
      .Field("farClipPlane", &Camera::farClipPlane).Above(0)
      .Apply(&Camera::AfterFieldsSet);
}

}  // namespace platform
