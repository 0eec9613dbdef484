#include "game/track/Rotate.h"

#include "game/flow/GameManager.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game {

namespace {

// How much of its speed a spinner loses each frame once the level is completed (degrees
// per second, per frame, not scaled by the frame time): from 800 it stands still after 80 frames.
constexpr float kWindDown = 10.0f;

}  // namespace

void Rotate::Describe(platform::Fields<Rotate>& f) { f.NeedsObject<GameManager>("Canvas"); }

void Rotate::Update() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->CheckState(States::Completed)) speed = platform::MoveTowards(speed, 0.0f, kWindDown);
  transform()->Rotate(platform::Vec3(0.0f, -1.0f, 0.0f), speed * platform::Time::deltaTime(), platform::Space::Self);
}

}  // namespace game
