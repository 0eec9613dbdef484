#pragma once
// Keeps an effect of the run with the hero.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Types.h"

namespace platform {
class GameObject;
}

namespace game {

/// On an effect that travels with the hero (the speed lines, the run particles): each frame
/// puts its object at `offset` in the frame of `target` (the carrier or the hero body), turned
/// with the target when `turnWithTarget` is set. The carrier and the body move in the physics
/// steps, so the frame's update sees where they ended. Once the target is gone (the hero burst)
/// the effect stays where it last stood.
class StayWithHero : public platform::Component {
 public:
  /// What the effect stays with: the hero's carrier or its body.
  platform::Ref<platform::GameObject> target;
  /// The effect's place in the target's frame (world units: x sideways, y up, z ahead).
  platform::Vec3 offset{0.0f, 0.0f, 0.0f};
  /// The effect also takes the target's rotation; otherwise it keeps its own.
  bool turnWithTarget = true;

  /// First frame: says so once when no target is set.
  void Start() override;
  /// Activation: takes its place at once, so an effect switched on mid-run shows at the hero.
  void OnEnable() override;
  /// Each frame: takes its place by the target.
  void Update() override;

  static void Describe(platform::Fields<StayWithHero>& f);

 private:
  void Place();
};

}  // namespace game
