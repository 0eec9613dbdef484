/*
 * Copies the main camera's background colour, darkened, onto the renderer's own material. Start
 * and Update share Follow, which writes only when the tint changed.
 */
#include "platform/render/BackgroundTint.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

void BackgroundTint::Describe(Fields<BackgroundTint>& fields) {
  fields.Field("value", &BackgroundTint::value).Range(0, 1).Needs<MeshRenderer>();
}

Rgba BackgroundTint::TintOf(const Rgba& background) const {
  // Scaling r, g and b alike scales the value (their largest) and keeps hue and saturation.
  return {background.r * value, background.g * value, background.b * value, 1.0f};
}

void BackgroundTint::Start() { Follow(); }

void BackgroundTint::Update() { Follow(); }

void BackgroundTint::Follow() {
  const Camera* camera = Camera::main();
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!camera || !renderer) return;
  Rgba tint = TintOf(camera->backgroundColor);
  // applied_ starts at -1, which in-range colours never produce, so the first pass writes. It
  // remembers the last tint, not the material's present colour, so a colour set elsewhere stays
  // until the tint changes.
  if (tint.r == applied_.r && tint.g == applied_.g && tint.b == applied_.b) return;
  applied_ = tint;
  Material* own = renderer->material();
  tint.a = own->color.a;
  own->color = tint;
}

}  // namespace platform
