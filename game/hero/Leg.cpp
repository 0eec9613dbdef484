#include "game/hero/Leg.h"

namespace game {

void Leg::Describe(platform::Fields<Leg>& f) {
  f.Field("objLeg", &Leg::objLeg).Field("objPivot", &Leg::objPivot).Field("eventID", &Leg::eventID);
}

void Leg::ChangeColor(platform::Material*) {}

void Leg::Update() {}

}  // namespace game
