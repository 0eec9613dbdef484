#pragma once
// Keeps an object turning slowly.

#include "platform/core/Component.h"

namespace game {

/// Keeps its object turning slowly about three axes.
class RotateFlareHolder : public platform::Component {
 public:
  /// Each frame: the turn.
  void Update() override;

  static void Describe(platform::Fields<RotateFlareHolder>& f);
};

}  // namespace game
