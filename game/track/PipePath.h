#pragma once
// Pipe pieces along a curve.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class PathComponent;
}

namespace game {

/// Lines a curve with pipe pieces.
class PipePath : public platform::Component {
 public:
  /// The curve to line.
  platform::Ref<platform::PathComponent> pathCreater;
  /// A pipe piece (template).
  platform::Ref<platform::GameObject> prefItem;
  /// Container of the pieces.
  platform::Ref<platform::GameObject> contItem;

  /// First frame: lines the curve.
  void Start() override;

  static void Describe(platform::Fields<PipePath>& f);

 private:
  /// Lines the curve with copies of `prefItem`.
  void CreatePathItems();
  /// Creates one copy of `prefItem` at `_pos` (world units) with rotation `_rot` under `contItem`.
  void CreateItems(const platform::Vec3& _pos, const platform::Quat& _rot);

};

}  // namespace game
