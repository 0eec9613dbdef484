#include "game/track/Jump.h"

namespace game {

void Jump::Describe(platform::Fields<Jump>& f) {
  f.Field("objJump", &Jump::objJump).Field("contCoins", &Jump::contCoins);
}

void Jump::SetShowCoin(bool v) { _showCoin = v; }

void Jump::setFillMat(platform::Material*) {}

}  // namespace game
