#pragma once
// The trigger rectangle of a pixel block.

#include "platform/core/Component.h"

namespace game {

class ItemPixels;

/// On a block's rectangle (tagged "tagItemPixels"): reacts to the hero and to bomb blasts by
/// bursting the block into cubes.
class SizeRect final : public platform::Component {
 public:
  /// The block's colour id, copied in when the block's `Type` is written.
  int colorIdSizeRect = 0;

  /// Destroys the whole block object.
  void TrashRect();

  /// Creation (the block's first activation): finds the block (`ItemPixels` on the parent object).
  void Awake() override;
  /// Trigger entry: the hero ("Player", a child of the carrier whose `Follow` names the body)
  /// bursts the block and changes the run's pixel and fever counters by the hero's colour; a
  /// blast ("tagBombRange") bursts it without counting. Each block bursts once.
  void OnTriggerEnter(platform::Collider& other) override;

  static void Describe(platform::Fields<SizeRect>& f);

 private:
  /// Removes the trigger volume and the renderer and bursts the block into cubes.
  void Burst();

  platform::Ref<ItemPixels> parentThis;
};

}  // namespace game
