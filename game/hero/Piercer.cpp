#include "game/hero/Piercer.h"

namespace game {

void Piercer::Describe(platform::Fields<Piercer>&) {}

void Piercer::OnTriggerEnter(platform::Collider&) {}

}  // namespace game
