/*
 * Turns an object about its own y, x and z axes in that order, each step scaled by frame time so
 * the pace doesn't follow the frame rate.
 */
#include "game/track/RotateFlareHolder.h"

#include "platform/time/Time.h"

namespace game {

void RotateFlareHolder::Describe(platform::Fields<RotateFlareHolder>&) {}

void RotateFlareHolder::Update() {
  const float dt = platform::Time::deltaTime();
  platform::Transform* t = transform();
  t->Rotate(platform::Vec3(0.0f, -60.0f * dt, 0.0f), platform::Space::Self);
  t->Rotate(platform::Vec3(-30.0f * dt, 0.0f, 0.0f), platform::Space::Self);
  t->Rotate(platform::Vec3(0.0f, 0.0f, -12.0f * dt), platform::Space::Self);
}

}  // namespace game
