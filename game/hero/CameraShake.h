#pragma once
// A timed random shake of a camera.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace game {

/// Shakes its object around its rest position for a while; started by `ShakeCamera`.
class CameraShake : public platform::Component {
 public:
  /// A shake runs.
  bool shaketrue = false;

  /// Starts a shake of `amount` world units for `duration` seconds.
  void ShakeCamera(float duration, float amount);

  /// Activation: the current local position becomes the rest position.
  void OnEnable() override;
  /// Each frame: the shake step.
  void Update() override;

  static void Describe(platform::Fields<CameraShake>& f);

 private:
  float shakeAmount = 0.0f;
  float shakeDuration = 0.0f;
  float decreaseFactor = 1.0f;
  platform::Vec3 originalPos{0.0f, 0.0f, 0.0f};
};

}  // namespace game
