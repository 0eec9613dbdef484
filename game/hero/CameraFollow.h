#pragma once
// Adjusts the camera that follows the hero.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace game {

/// On the camera object that follows the hero (needs the Camera on the same object). Gives each level a random pastel background,
/// glides the camera between two fixed viewpoints on request, and sways it sideways while
/// the hero runs around a pipe.
class CameraFollow : public platform::Component {
 public:
  /// Glide request: 0 none, 1 glide to the rotate viewpoint, 2 glide to the run viewpoint
  /// (which returns it to 0).
  int eventID = 0;
  /// Kept for the designer (world units); the camera does not read it.
  platform::Vec3 offset{0.0f, 0.0f, 0.0f};

  /// Creation: finds the hero body by the tag "Player", the background and the viewpoints.
  void Awake() override;
  /// Each frame: the glide and the pipe sway.
  void Update() override;

  static void Describe(platform::Fields<CameraFollow>& f);

 private:
  platform::Ref<platform::GameObject> target;
  float smoothSpeed = 0.05f;
  float speed = 10.0f;
  platform::Vec3 leftRange{0.0f, 0.0f, 0.0f};
  platform::Vec3 rightRange{0.0f, 0.0f, 0.0f};
  platform::Vec3 middleRange{0.0f, 0.0f, 0.0f};
  platform::Space offsetPositionSpace = platform::Space::Self;
  bool lookAt = false;
  platform::Vec3 posRotate{0.0f, 0.0f, 0.0f};
  platform::Vec3 posRun{0.0f, 0.0f, 0.0f};
};

}  // namespace game
