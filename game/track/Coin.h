#pragma once
// A coin pick-up.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace game {

/// A coin on the track: spins its visible part and adds one to the run's coin count when
/// the hero ("Player") enters it.
class Coin : public platform::Component {
 public:
  /// 0 shifts the coin sideways at random on creation; other values leave it.
  int eventID = 0;
  /// Kept for the designer; the coin does not read it.
  int index = 0;
  /// The coin's visible part.
  platform::Ref<platform::GameObject> coinObj;
  /// Kept for the designer (world units); the coin does not read it.
  platform::Vec3 posEnd{0.0f, 0.0f, 0.0f};
  /// A locked coin has its visible part hidden.
  bool isLock = false;
  /// Kept for the designer; the coin does not read it.
  bool take = true;

  /// Destroys the coin's own box collider and rigid body.
  void DeleteCompenents();

  /// Creation: the sideways shift and the lock.
  void Awake() override;
  /// Each frame: spins the visible part at 300 degrees per second.
  void Update() override;
  /// Trigger entry: the pick-up.
  void OnTriggerEnter(platform::Collider& other) override;

  static void Describe(platform::Fields<Coin>& f);

 private:
  float speedRotate = 300.0f;
};

}  // namespace game
