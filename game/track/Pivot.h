#pragma once
// A pivot marker.

#include "platform/core/Component.h"

namespace game {

/// A pivot marker whose mesh is visible only while designing: hidden when play starts.
class Pivot : public platform::Component {
 public:
  /// First frame: hides its own mesh renderer.
  void Start() override;

  static void Describe(platform::Fields<Pivot>& f);
};

}  // namespace game
