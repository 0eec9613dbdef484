#pragma once
// A perspective view into the scene.

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"
#include "platform/render/Ray.h"

namespace platform {

class RenderSystem;

/// Renders the scene as seen from its object: looking along the transform's forward (+z),
/// up along its up, left-handed (x right, y up, z forward), with a vertical field of view.
/// The aspect ratio is the screen's (`Screen::width() / Screen::height()`).
///
/// Active cameras render in order of `depth`; the first one clears colour and depth to its
/// `backgroundColor`, later ones clear depth only and draw over it (see `RenderSystem`).
class Camera final : public Component {
 public:
  ~Camera() override;

  /// Vertical field of view, degrees (1..179).
  float fieldOfView = 60.0f;
  /// The colour the first camera clears to (0..1 each).
  Rgba backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
  /// Render order: lower depths first.
  float depth = 0.0f;
  /// Distance of the near and far clip planes, world units (each above 0; a load with far
  /// not beyond near fails).
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  /// The first enabled camera on an active object tagged "MainCamera" (in the order the
  /// cameras were enabled), or null.
  static Camera* main();
  /// Every enabled camera on an active object, in render order.
  static std::vector<Camera*> allCameras();

  /// Width over height of the screen.
  float aspect() const;
  /// World to camera space (left-handed: z is the distance in front of the camera).
  glm::mat4 worldToCameraMatrix() const;
  /// Camera space to GL clip space (the z flip to GL's right-handed frame included).
  glm::mat4 projectionMatrix() const;
  /// World to GL's right-handed eye space: `worldToCameraMatrix` with z negated. With
  /// `glProjectionMatrix` it is what the GL renderer uses.
  glm::mat4 glViewMatrix() const;
  /// `glViewMatrix` for a camera at world `position` turned by `rotation` (where the renderer
  /// draws it, which may differ from its transform between fixed steps).
  static glm::mat4 GlViewMatrix(const Vec3& position, const Quat& rotation);
  /// GL's eye space to clip space (standard right-handed perspective).
  glm::mat4 glProjectionMatrix() const;

  /// Screen position of a world point: x, y in pixels (origin bottom-left), z the distance
  /// in front of the camera in world units (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& position) const;
  /// The world point at screen pixels `position.x`, `position.y` and `position.z` world
  /// units in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& position) const;
  /// The ray from the near plane through the screen point (pixels, origin bottom-left).
  Ray ScreenPointToRay(const Vec2& position) const;
  Ray ScreenPointToRay(const Vec3& position) const { return ScreenPointToRay(Vec2(position)); }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<Camera>& fields);
  /// After a load or copy: refuses clip planes with far not beyond near (and a field of
  /// view outside 1..179 written from code), putting 0.3, 1000 and 60 in their place.
  std::string AfterFieldsSet();

 private:
  float clampedFieldOfView() const;
  RenderSystem* system_ = nullptr;
  friend class RenderSystem;
};

}  // namespace platform
