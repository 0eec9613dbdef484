#include "game/hero/FeverLook.h"

#include "platform/render/Camera.h"

namespace game {

void FeverLook::Describe(platform::Fields<FeverLook>& f) {
  f.Field("selCam", &FeverLook::selCam, platform::FieldUse::Runtime);
}

void FeverLook::Update() {}

}  // namespace game
