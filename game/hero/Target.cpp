#include "game/hero/Target.h"

namespace game {

void Target::Describe(platform::Fields<Target>&) {}

void Target::OnTriggerEnter(platform::Collider&) {}

}  // namespace game
