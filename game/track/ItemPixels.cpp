#include "game/track/ItemPixels.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void ItemPixels::Describe(platform::Fields<ItemPixels>& f) {
  using platform::FieldUse;
  f.Field("objSizeRect", &ItemPixels::objSizeRect)
      .Field("prefPixel", &ItemPixels::prefPixel)
      .Field("contPixel", &ItemPixels::contPixel)
      .Field("eventID", &ItemPixels::eventID)
      .Field("colorID", &ItemPixels::colorID)
      .Field("correctLen", &ItemPixels::correctLen, FieldUse::Runtime)
      .Field("rendRect", &ItemPixels::rendRect, FieldUse::Runtime)
      .Field("isPiercer", &ItemPixels::isPiercer);
}

void ItemPixels::SetType(int v) { _Type = v; }

platform::Material* ItemPixels::setColorMat() const { return _setColorMat.Get(); }

void ItemPixels::SetSetColorMat(platform::Material* m) { _setColorMat = m; }

void ItemPixels::SetCorrID(int) {}

void ItemPixels::CreatePixels() {}

void ItemPixels::Awake() {}

void ItemPixels::Update() {}

float ItemPixels::GetSize(int) const { return 0.0f; }

void ItemPixels::Init() {}

}  // namespace game
