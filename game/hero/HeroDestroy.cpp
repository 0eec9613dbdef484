#include "game/hero/HeroDestroy.h"

namespace game {

void HeroDestroy::Describe(platform::Fields<HeroDestroy>& f) {
  f.Field("contPizza", &HeroDestroy::contPizza)
      .Field("ppDestroy", &HeroDestroy::ppDestroy)
      .Field("scaleXZ", &HeroDestroy::scaleXZ);
}

void HeroDestroy::Awake() {}

void HeroDestroy::Init() {}

void HeroDestroy::JumpPizza(platform::Rigidbody*) {}

}  // namespace game
