#pragma once
// The clean-up volume.

#include "platform/core/Component.h"

namespace game {

/// A trigger volume that removes the pixel blocks and cubes it meets.
/// Needs a collider (a trigger) on its object.
class Trash : public platform::Component {
 public:
  /// Trigger entry: reacts to "tagItemPixels" and "tagPixel".
  void OnTriggerEnter(platform::Collider& other) override;

  static void Describe(platform::Fields<Trash>& f);
};

}  // namespace game
