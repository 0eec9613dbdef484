#include "game/hero/Trash.h"

namespace game {

void Trash::Describe(platform::Fields<Trash>&) {}

void Trash::OnTriggerEnter(platform::Collider&) {}

}  // namespace game
