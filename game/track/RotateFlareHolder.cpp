#include "game/track/RotateFlareHolder.h"

namespace game {

void RotateFlareHolder::Describe(platform::Fields<RotateFlareHolder>&) {}

void RotateFlareHolder::Update() {}

}  // namespace game
