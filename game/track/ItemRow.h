#pragma once
// Swings an object around a pivot point.

#include "platform/core/Component.h"

namespace game {

/// Swings its object around `customPivot`, in a direction drawn on the first frame.
class ItemRow : public platform::Component {
 public:
  /// The point to swing around.
  platform::Ref<platform::Transform> customPivot;
  /// 0 no swing; any other value becomes a random 1 (positive) or 2 (negative direction) on
  /// the first frame.
  int eventID = 0;
  /// Swing speed (degrees per second).
  float speed = 40.0f;

  /// Creation: checks the pivot.
  void Awake() override;
  /// First frame: draws the direction.
  void Start() override;
  /// Each frame: the swing.
  void Update() override;

  static void Describe(platform::Fields<ItemRow>& f);
};

}  // namespace game
