#pragma once
// A marker on track parts.

#include "platform/core/Component.h"

namespace game {

/// Marks a door of a track part; carries a designer number and no behaviour.
class PathDoor : public platform::Component {
 public:
  /// Designer number of the door.
  int ID = 0;

  static void Describe(platform::Fields<PathDoor>& f);
};

}  // namespace game
