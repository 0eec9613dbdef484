/*
 * Shakes the object by placing it at a random offset from its rest position each frame until the
 * time runs out, then puts it back.
 */
#include "game/hero/CameraShake.h"

#include "platform/math/Random.h"
#include "platform/time/Time.h"

namespace game {

void CameraShake::Describe(platform::Fields<CameraShake>& f) { f.Field("shaketrue", &CameraShake::shaketrue); }

void CameraShake::ShakeCamera(float duration, float amount) {
  // A call during a shake replaces its strength and remaining time.
  shakeAmount = amount;
  shakeDuration = duration;
  shaketrue = true;
}

void CameraShake::OnEnable() { originalPos = transform()->localPosition(); }

void CameraShake::Update() {
  if (!shaketrue) return;
  platform::Transform* t = transform();
  if (shakeDuration > 0.0f) {
    // Offsets start from the rest position, not the current one, so the shake cannot drift.
    t->SetLocalPosition(originalPos + platform::Random::insideUnitSphere() * shakeAmount);
    shakeDuration -= platform::Time::deltaTime() * decreaseFactor;
    return;
  }
  t->SetLocalPosition(originalPos);
  shaketrue = false;
}

}  // namespace game
