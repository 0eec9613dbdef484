#include "game/hero/BombRadius.h"

#include "platform/render/Material.h"

namespace game {

void BombRadius::Describe(platform::Fields<BombRadius>& f) {
  f.Field("objPS", &BombRadius::objPS).Field("eventID", &BombRadius::eventID).Field("matFill", &BombRadius::matFill);
}

void BombRadius::Update() {}

}  // namespace game
