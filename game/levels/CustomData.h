#pragma once
// A small record the level assembly and the hero's end share.

#include <vector>

#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace game {

/// A plain record, owned by whoever creates it. The level keeps one per depth table and uses
/// only `pathDepth`; the hero's end fills `pos` and `scaleXZ` for the destruction effect.
struct CustomData {
  /// A world position (world units).
  platform::Vec3 pos{0.0f, 0.0f, 0.0f};
  /// A horizontal scale (1 = unscaled).
  float scaleXZ = 0.0f;
  /// A table of track-part indices (indices into the run controller's `listParts`); empty in
  /// a new record.
  std::vector<int> pathDepth;

  static void Describe(platform::Fields<CustomData>& f);
};

}  // namespace game
