#pragma once
// The goal volume.

#include "platform/core/Component.h"

namespace game {

/// A trigger volume that completes the level when the hero enters it.
/// Needs a collider (a trigger) on its object.
class Target : public platform::Component {
 public:
  /// Trigger entry: reacts when the entering object is tagged "Player".
  void OnTriggerEnter(platform::Collider& other) override;

  static void Describe(platform::Fields<Target>& f);
};

}  // namespace game
