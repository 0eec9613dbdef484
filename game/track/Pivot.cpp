#include "game/track/Pivot.h"

namespace game {

void Pivot::Describe(platform::Fields<Pivot>&) {}

void Pivot::Start() {}

}  // namespace game
