#pragma once
// The piercing volume.

#include "platform/core/Component.h"

namespace game {

/// A trigger volume that destroys the pixel blocks it meets whose `isPiercer` is set.
/// Needs a collider (a trigger) on its object.
class Piercer : public platform::Component {
 public:
  /// Trigger entry: reacts to rectangles tagged "tagItemPixels".
  void OnTriggerEnter(platform::Collider& other) override;

  static void Describe(platform::Fields<Piercer>& f);
};

}  // namespace game
