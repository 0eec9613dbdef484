#pragma once
// A jump pad with an icon and a group of coins.

#include "platform/core/Component.h"

namespace platform {
class Material;
}

namespace game {

/// A jump pad: gives its icon a material and shows or hides its coins.
class Jump : public platform::Component {
 public:
  /// The pad's icon object (carries `JumpIcon`).
  platform::Ref<platform::GameObject> objJump;
  /// Container of the pad's coins.
  platform::Ref<platform::GameObject> contCoins;

  /// Whether the coins are shown.
  bool showCoin() const { return _showCoin; }
  /// Shows or hides `contCoins`.
  void SetShowCoin(bool v);
  /// Gives `_mat` to the icon.
  void setFillMat(platform::Material* _mat);

  static void Describe(platform::Fields<Jump>& f);

 private:
  bool _showCoin = false;
};

}  // namespace game
