#include "game/hero/Dead.h"

namespace game {

void Dead::Describe(platform::Fields<Dead>&) {}

void Dead::OnTriggerEnter(platform::Collider&) {}

}  // namespace game
