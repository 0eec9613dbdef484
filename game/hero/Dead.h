#pragma once
// The deadly volume.

#include "platform/core/Component.h"

namespace game {

/// A trigger volume that loses the run when the hero enters it.
/// Needs a collider (a trigger) on its object.
class Dead : public platform::Component {
 public:
  /// Trigger entry: reacts when the entering object is tagged "Player".
  void OnTriggerEnter(platform::Collider& other) override;

  static void Describe(platform::Fields<Dead>& f);
};

}  // namespace game
