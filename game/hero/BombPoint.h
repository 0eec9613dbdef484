#pragma once
// A marker for bomb places.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace game {

/// Marks a bomb place on the track; carries designer flags and no behaviour.
class BombPoint : public platform::Component {
 public:
  /// The place runs sideways.
  bool isHor = false;
  /// The place is randomised.
  bool isRand = false;

  static void Describe(platform::Fields<BombPoint>& f);

 private:
  platform::Vec3 posVer{0.0f, 0.0f, 0.0f};
  float rndx = 0.0f;
};

}  // namespace game
