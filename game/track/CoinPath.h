#pragma once
// Coins along a curve.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class PathComponent;
}

namespace game {

/// Lines a curve with coins at a designer spacing.
class CoinPath : public platform::Component {
 public:
  /// The curve to line.
  platform::Ref<platform::PathComponent> pathCreater;
  /// A coin (template carrying `Coin`).
  platform::Ref<platform::GameObject> prefItem;
  /// Container of the coins.
  platform::Ref<platform::GameObject> contItem;
  /// Spacing of the coins along the curve (world units, at least 1).
  int step = 10;

  /// First frame: takes the curve length and lines the curve.
  void Start() override;

  static void Describe(platform::Fields<CoinPath>& f);

 private:
  /// Lines the curve with copies of `prefItem`.
  void CreatePathItems();
  /// Creates one copy of `prefItem` at `_pos` (world units) with rotation `_rot` under `contItem`.
  void CreateItems(const platform::Vec3& _pos, const platform::Quat& _rot);

  float plength = 0.0f;
};

}  // namespace game
