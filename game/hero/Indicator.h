#pragma once
// A marker of the hero subsystem.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace game {

/// A marker with a point index and a target position; no other component reads it.
class Indicator : public platform::Component {
 public:
  /// A target position (world units).
  platform::Vec3 posTarget{0.0f, 0.0f, 0.0f};

  /// The point index.
  int indexPoint() const { return _indexPoint; }
  /// Stores the point index unchanged.
  void SetIndexPoint(int v) { _indexPoint = v; }

  static void Describe(platform::Fields<Indicator>& f);

 private:
  int _indexPoint = 0;
  int eventID = 1;
};

}  // namespace game
