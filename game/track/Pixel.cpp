#include "game/track/Pixel.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void Pixel::Describe(platform::Fields<Pixel>& f) {
  using platform::FieldUse;
  f.Field("objBox", &Pixel::objBox)
      .Field("objPS", &Pixel::objPS, FieldUse::Runtime)
      .Field("rendBox", &Pixel::rendBox, FieldUse::Runtime)
      .Field("correct", &Pixel::correct, FieldUse::Runtime)
      .Field("isHit", &Pixel::isHit, FieldUse::Runtime);
}

platform::Material* Pixel::matFill() const { return _matFill.Get(); }

void Pixel::SetMatFill(platform::Material* m) { _matFill = m; }

void Pixel::RunPixel() {}

void Pixel::CreatePS(float) {}

void Pixel::Awake() {}

void Pixel::Update() {}

void Pixel::DeletePS() {}

}  // namespace game
