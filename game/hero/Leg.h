#pragma once
// One leg of the hero's ring.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class Material;
}

namespace game {

/// On each child of the hero's leg container. A small state machine pulls the visible leg
/// up for a jump, lets it back down after landing, and hides or shows it.
class Leg : public platform::Component {
 public:
  /// The visible leg, moved in its parent's local frame.
  platform::Ref<platform::GameObject> objLeg;
  /// Kept for the designer; the leg does not read it.
  platform::Ref<platform::GameObject> objPivot;
  /// Leg state: 0 idle, 1 run, 2 jump, 3 jump finish, 4 hidden; the designer sets the first.
  int eventID = 0;

  /// Gives the renderer of every child of `objLeg` the material `_mat`.
  void ChangeColor(platform::Material* _mat);

  /// Each frame, by state (fractions per frame, not scaled by time): 1 shows the leg and
  /// eases it toward half the run controller's `rangeY` (by 0.2); 2 remembers the rest
  /// height once and eases toward 0.3 (by 0.125); 3 shows it and eases back to the rest
  /// height (by 0.25); 4 hides it; 0 leaves it.
  void Update() override;

  static void Describe(platform::Fields<Leg>& f);

 private:
  platform::Vec3 sizeLegMax{1.0f, 1.7f, 1.0f};
  platform::Vec3 sizeLegMin{1.0f, 1.0f, 1.0f};
  float _rangeY = 0.0f;
  bool saveY = false;
};

}  // namespace game
