#include "game/track/JumpIcon.h"

#include "platform/render/Material.h"

namespace game {

void JumpIcon::Describe(platform::Fields<JumpIcon>& f) { f.Field("objIcon", &JumpIcon::objIcon); }

platform::Material* JumpIcon::setMat() const { return _mat.Get(); }

void JumpIcon::SetSetMat(platform::Material* m) { _mat = m; }

void JumpIcon::SetColorJump(int v) { _colorJump = v; }

}  // namespace game
