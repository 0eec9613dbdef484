/*
 * Turns its object around the pivot's vertical axis at a frame-rate independent speed. `Awake`
 * clears `eventID` when there is no pivot, so `Start` draws a direction only for a row that can
 * swing, and `Update` follows that draw.
 */
#include "game/track/ItemRow.h"

#include "platform/math/Random.h"
#include "platform/time/Time.h"

namespace game {

void ItemRow::Describe(platform::Fields<ItemRow>& f) {
  f.Field("customPivot", &ItemRow::customPivot).Field("eventID", &ItemRow::eventID).Field("speed", &ItemRow::speed);
}

void ItemRow::Awake() {
  if (!customPivot) eventID = 0;
}

void ItemRow::Start() {
  if (eventID != 0) eventID = platform::Random::Range(1, 3);
}

void ItemRow::Update() {
  if (eventID != 1 && eventID != 2) return;
  const platform::Transform* pivot = customPivot.Get();
  if (!pivot) return;
  const float angle = speed * platform::Time::deltaTime();
  transform()->RotateAround(pivot->position(), platform::Vec3(0.0f, 1.0f, 0.0f), eventID == 1 ? angle : -angle);
}

}  // namespace game
