#pragma once
// The root component of every level template.

#include <vector>

#include "platform/core/Component.h"
#include "platform/paths/PathComponent.h"

namespace game {

/// Sits on the root of a level template. The level sequence writes `ID` and `TYPE` on the
/// templates when it builds a play order.
class Level : public platform::Component {
 public:
  /// Index of this template in its template array.
  int ID = 0;
  /// 0 normal, 1 bonus.
  int TYPE = 0;
  /// Container under which the track parts are created.
  platform::Ref<platform::GameObject> contParts;
  /// The exit object's template.
  platform::Ref<platform::GameObject> prefExit;
  /// Container of the exit.
  platform::Ref<platform::GameObject> contExit;
  /// The paths of the active parts, in child order; the hero follows them.
  std::vector<platform::Ref<platform::PathComponent>> listPaths;
  /// Height of the water surface; the template gives its starting value.
  float waterY = 0.0f;

  static void Describe(platform::Fields<Level>& f);
};

}  // namespace game
