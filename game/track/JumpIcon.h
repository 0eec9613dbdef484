#pragma once
// The coloured icon of a jump pad.

#include "platform/core/Component.h"

namespace platform {
class Material;
}

namespace game {

/// The icon of a jump pad; track parts set its colour from the palette.
class JumpIcon : public platform::Component {
 public:
  /// The visible icon, with a renderer.
  platform::Ref<platform::GameObject> objIcon;

  /// The icon's material.
  platform::Material* setMat() const;
  /// Gives the icon's renderer the material `m`.
  void SetSetMat(platform::Material* m);
  /// The icon's colour id.
  int colorJump() const { return _colorJump; }
  /// Stores the colour id (0 to `LEN_COLOR` - 1) and gives the icon's renderer that palette material.
  void SetColorJump(int v);

  static void Describe(platform::Fields<JumpIcon>& f);

 private:
  platform::Ref<platform::Material> _mat;
  int _colorJump = 0;
};

}  // namespace game
