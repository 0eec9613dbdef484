#pragma once
// Spins an object.

#include "platform/core/Component.h"

namespace game {

/// Spins its object and lets it spin down once the level is completed.
class Rotate : public platform::Component {
 public:
  /// Each frame: the spin.
  void Update() override;

  static void Describe(platform::Fields<Rotate>& f);

 private:
  float speed = 800.0f;
};

}  // namespace game
