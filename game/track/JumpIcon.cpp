/*
 * Turns a colour id into a palette material and puts it on the icon's renderer. `SetColorJump`
 * looks the id up in the run controller's list and hands the result to `SetSetMat`, which stores
 * it even when there is no renderer to colour.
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
  _mat = m;
  platform::GameObject* icon = objIcon.Get();
  platform::MeshRenderer* renderer = icon ? icon->GetComponent<platform::MeshRenderer>() : nullptr;
  if (!renderer) {
    platform::Log("JumpIcon on \"" + name() + "\": no icon with a renderer (objIcon) to colour");
    return;
  }
  renderer->SetSharedMaterial(m);
}

void JumpIcon::SetColorJump(int v) {
  _colorJump = v;
  const MainController* mc = MainController::Instance();
  // With 3 palette entries, ids 0 to 2 pass; -1 or 3 is logged and leaves the icon's material
  // unchanged.
  if (!mc || v < 0 || v >= static_cast<int>(mc->listColorMat.size())) {
    platform::Log("JumpIcon on \"" + name() + "\": colour " + std::to_string(v) +
                  " has no palette material (the run controller's listColorMat)");
    return;
  }
  SetSetMat(mc->listColorMat[static_cast<std::size_t>(v)].Get());
}

}  // namespace game
