#include "game/track/Ground.h"

#include "game/track/Jump.h"
#include "platform/render/Material.h"

namespace game {

void Ground::Describe(platform::Fields<Ground>& f) {
  using platform::FieldUse;
  f.Field("contPoints", &Ground::contPoints)
      .Field("contPixelItems", &Ground::contPixelItems)
      .Field("correctCounter", &Ground::correctCounter, FieldUse::Runtime)
      .Field("jump", &Ground::jump)
      .Field("selectMaterial", &Ground::selectMaterial, FieldUse::Runtime)
      .Field("showCoin", &Ground::showCoin)
      .Action("GetMaterialID", &Ground::GetMaterialID);
}

void Ground::SetSelectColorID(int v) { _selectColorID = v; }

void Ground::GetMaterialID() {}

void Ground::Awake() {}

void Ground::ColorGen() {}

void Ground::SetupPixelItems() {}

}  // namespace game
