#include "game/track/Rotate.h"

namespace game {

void Rotate::Describe(platform::Fields<Rotate>&) {}

void Rotate::Update() {}

}  // namespace game
