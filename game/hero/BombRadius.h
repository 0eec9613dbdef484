#pragma once
// The growing blast radius of a bomb.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class Material;
}

namespace game {

/// Created by the hero's bomb contact; grows while `eventID` is 1. Pixel blocks it touches
/// ("tagBombRange") break up. Needs its trigger collider on its object.
class BombRadius : public platform::Component {
 public:
  /// 1 growing, 0 idle (0..1).
  int eventID = 0;
  /// Kept for the designer; the blast does not read it.
  platform::Ref<platform::Material> matFill;

  /// Each frame: grows toward its maximum scale while `eventID` is 1.
  void Update() override;

  static void Describe(platform::Fields<BombRadius>& f);

 private:
  platform::Ref<platform::GameObject> objPS;
  platform::Vec3 maxScale{45.0f, 1.0f, 45.0f};
  bool createPS = false;
};

}  // namespace game
