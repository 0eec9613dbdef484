#include "game/track/SizeRect.h"

#include "game/track/ItemPixels.h"

namespace game {

void SizeRect::Describe(platform::Fields<SizeRect>& f) {
  using platform::FieldUse;
  f.Field("parentThis", &SizeRect::parentThis, FieldUse::Runtime)
      .Field("colorIdSizeRect", &SizeRect::colorIdSizeRect, FieldUse::Runtime)
      .Action("TrashRect", &SizeRect::TrashRect);
}

void SizeRect::TrashRect() {}

void SizeRect::Awake() {}

void SizeRect::OnTriggerEnter(platform::Collider&) {}

}  // namespace game
