#pragma once
// Copies of an item at the start of a curve that ride along it.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class PathComponent;
}

namespace game {

/// Lines the start of a curve with copies of an item and rides along the curve for a short distance.
class Follower : public platform::Component {
 public:
  /// The item to copy along the curve (template).
  platform::Ref<platform::GameObject> prefItem;
  /// Container of the copies.
  platform::Ref<platform::GameObject> contItem;
  /// The curve.
  platform::Ref<platform::PathComponent> pathCreater;
  /// Riding speed (world units per second); 20 from the first frame.
  float speed = 10.0f;

  /// First frame: riding speed 20 and the copies along the curve.
  void Start() override;
  /// Each frame: rides along the curve.
  void Update() override;

  static void Describe(platform::Fields<Follower>& f);

 private:
  /// Lines the curve with copies of `prefItem`.
  void CreatePathItems();
  /// Creates one copy of `prefItem` at `_pos` (world units) with rotation `_rot` under `contItem`.
  void CreateItems(const platform::Vec3& _pos, const platform::Quat& _rot);

  int eventID = 1;
  float distanceTravelled = 0.0f;
  float timeStep = 0.2f;
  float counterTime = 0.0f;
};

}  // namespace game
