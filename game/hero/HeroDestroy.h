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
  /// Sizes the pieces (local x and z scale = `scaleXZ`, y kept, in child order), gives each
  /// one upward push and shows the effect.
  void Init();

  /// The range of the random factor of a piece's push: the force is 5 times it (newtons,
  /// applied for one physics step).
  static constexpr float kMinPush = 40.0f;
  static constexpr float kMaxPush = 100.0f;

  static void Describe(platform::Fields<HeroDestroy>& f);

 private:
  /// The push given to one piece: a vertical force of 5 x a random factor in
  /// [`kMinPush`, `kMaxPush`] for one physics step (nothing for a missing body).
  void JumpPizza(platform::Rigidbody* _rb);
};

}  // namespace game
