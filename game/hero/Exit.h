#pragma once
// The level's exit.

#include "platform/core/Component.h"

namespace game {

/// The exit behind the last track part: marks the point where the hero stops, swallows the
/// pixel blocks that reach it and plays the celebration effect. Needs its trigger collider on
/// its object.
class Exit : public platform::Component {
 public:
  /// The celebration effect; hidden at creation.
  platform::Ref<platform::GameObject> objPS;
  /// The point at which the hero stops; its world position becomes the carrier's `posFinish`.
  platform::Ref<platform::GameObject> exitDot;

  /// Creation: hides `objPS`.
  void Awake() override;
  /// Shows the celebration effect.
  void RunPS();
  /// Trigger entry: reacts to rectangles tagged "tagItemPixels".
  void OnTriggerEnter(platform::Collider& other) override;

  static void Describe(platform::Fields<Exit>& f);
};

}  // namespace game
