/*
 * Exposes the two designer flags of the bomb marker as fields.
 */
#include "game/hero/BombPoint.h"

namespace game {

void BombPoint::Describe(platform::Fields<BombPoint>& f) {
  f.Field("isHor", &BombPoint::isHor).Field("isRand", &BombPoint::isRand);
}

}  // namespace game
