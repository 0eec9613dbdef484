#pragma once
// A marker on jump particle effects.

#include "platform/core/Component.h"

namespace game {

/// Marks a jump particle effect; no behaviour.
class JumpPS : public platform::Component {
 public:
  static void Describe(platform::Fields<JumpPS>& f);
};

}  // namespace game
