#include "game/hero/FeverLook.h"

#include "game/hero/Body.h"
#include "platform/render/Camera.h"

namespace game {

void FeverLook::Describe(platform::Fields<FeverLook>& f) {
  f.Field("selCam", &FeverLook::selCam, platform::FieldUse::Runtime);
}

void FeverLook::Update() {
  if (!selCam) {
    platform::Transform* parent = transform()->parent();
    Body* body = parent ? parent->gameObject()->GetComponent<Body>() : nullptr;
    if (body) selCam = body->cameraSelect;
  }
  // Keeps the first camera found until that camera is gone.
  if (platform::Camera* cam = selCam.Get()) transform()->LookAt(cam->transform()->position(), platform::Vec3(0, 1, 0));
}

}  // namespace game
