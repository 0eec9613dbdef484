/*
 * Colours the icon's renderer, either with a material given to SetSetMat or with the palette
 * material that SetColorJump gets from MainController for a colour id.
 */
#include "game/track/JumpIcon.h"

#include <string>

#include "game/run/MainController.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void JumpIcon::Describe(platform::Fields<JumpIcon>& f) {
  f.Field("objIcon", &JumpIcon::objIcon).NeedsObject<MainController>("MainController");
}

platform::Material* JumpIcon::setMat() const { return _mat.Get(); }

void JumpIcon::SetSetMat(platform::Material* m) {
  // Stored before the renderer is looked up, so the material is kept even when no renderer can
  // show it.
  _mat = m;
  platform::GameObject* icon = objIcon.Get();
  platform::MeshRenderer* renderer = icon ? icon->GetComponent<platform::MeshRenderer>() : nullptr;
  if (!renderer) {
    platform::LogWarning("JumpIcon on \"" + name() + "\": no icon with a renderer (objIcon) to colour");
    return;
  }
  renderer->SetSharedMaterial(m);
}

void JumpIcon::SetColorJump(int v) {
  _colorJump = v;
  // With no palette material the new id stays stored and the icon keeps its material.
  if (platform::Material* mat = MainController::PaletteMaterial(v, *this)) SetSetMat(mat);
}

}  // namespace game
