/*
 * Passes a material on to the pad's icon through its JumpIcon and switches the coin container on
 * or off.
 */
#include "game/track/Jump.h"

#include "game/track/JumpIcon.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"

namespace game {

void Jump::Describe(platform::Fields<Jump>& f) {
  f.Field("objJump", &Jump::objJump)
      .Check([](const platform::Ref<platform::GameObject>& icon) -> std::string {
        const platform::GameObject* object = icon.Get();
        // An unset icon passes this check; setFillMat warns about it when asked to colour the pad.
        if (object && !object->GetComponent<JumpIcon>()) return "the icon \"" + object->name() + "\" has no JumpIcon";
        return {};
      })
      .Field("contCoins", &Jump::contCoins);
}

void Jump::SetShowCoin(bool v) {
  _showCoin = v;
  // Without a container the flag is still stored, so showCoin returns the last requested state.
  if (platform::GameObject* coins = contCoins.Get()) coins->SetActive(v);
}

void Jump::setFillMat(platform::Material* _mat) {
  platform::GameObject* icon = objJump.Get();
  JumpIcon* jumpIcon = icon ? icon->GetComponent<JumpIcon>() : nullptr;
  if (!jumpIcon) {
    platform::LogWarning("Jump on \"" + name() + "\": no icon with a JumpIcon (objJump) to colour");
    return;
  }
  jumpIcon->SetSetMat(_mat);
}

}  // namespace game
