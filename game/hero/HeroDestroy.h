#pragma once
// The hero's destruction effect.

#include "platform/core/Component.h"

namespace platform {
class Rigidbody;
}

namespace game {

/// On the destruction effect template: a set of pieces with rigid bodies, sized to the
/// hero, and an effect object shown once the pieces are ready.
class HeroDestroy : public platform::Component {
 public:
  /// Container whose children are the pieces; each piece has a rigid body.
  platform::Ref<platform::GameObject> contPizza;
  /// The effect object, hidden until the pieces are set up.
  platform::Ref<platform::GameObject> ppDestroy;
  /// The pieces' horizontal size: half the local x scale of the hero's body mesh.
  float scaleXZ = 0.0f;

  /// Creation: hides `ppDestroy`.
  void Awake() override;
  /// Sizes the pieces, pushes them apart and shows the effect.
  void Init();

  static void Describe(platform::Fields<HeroDestroy>& f);

 private:
  /// The push given to one piece.
  void JumpPizza(platform::Rigidbody* _rb);
};

}  // namespace game
