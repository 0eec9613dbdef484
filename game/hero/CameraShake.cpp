#include "game/hero/CameraShake.h"

namespace game {

void CameraShake::Describe(platform::Fields<CameraShake>& f) { f.Field("shaketrue", &CameraShake::shaketrue); }

void CameraShake::ShakeCamera(float, float) {}

void CameraShake::OnEnable() {}

void CameraShake::Update() {}

}  // namespace game
