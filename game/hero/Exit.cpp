#include "game/hero/Exit.h"

namespace game {

void Exit::Describe(platform::Fields<Exit>& f) { f.Field("objPS", &Exit::objPS).Field("exitDot", &Exit::exitDot); }

void Exit::Awake() {}

void Exit::RunPS() {}

void Exit::OnTriggerEnter(platform::Collider&) {}

}  // namespace game
