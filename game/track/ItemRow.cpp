#include "game/track/ItemRow.h"

namespace game {

void ItemRow::Describe(platform::Fields<ItemRow>& f) {
  f.Field("customPivot", &ItemRow::customPivot).Field("eventID", &ItemRow::eventID).Field("speed", &ItemRow::speed);
}

void ItemRow::Awake() {}

void ItemRow::Start() {}

void ItemRow::Update() {}

}  // namespace game
