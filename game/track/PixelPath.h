#pragma once
// One lane of a pixel group, lined with pixel blocks.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class PathComponent;
}

namespace game {

class GroupPixelPath;

/// On a lane object. Owns one or more curves (the children of `contPath`) and, when told,
/// lines each curve with pixel blocks at a fixed spacing, all in the lane's colour and of the
/// lane's width.
class PixelPath : public platform::Component {
 public:
  /// Copied into every block's `eventID`: 1 makes the block sway sideways, other values
  /// leave it still.
  int itemEventID = 0;
  /// Copied into every block's `isPiercer`.
  bool isPier = true;
  /// Container of the curves, one child per curve, each with a path component.
  platform::Ref<platform::GameObject> contPath;
  /// The block template (carries `ItemPixels`).
  platform::Ref<platform::GameObject> prefItem;
  /// Container of the created blocks, inside the path object.
  platform::Ref<platform::GameObject> contItem;
  /// Width marker; its x scale is set from the lane kind and it is hidden once blocks exist.
  platform::Ref<platform::GameObject> objWidth;
  /// The lane's colour id (0 to `LEN_COLOR` - 1); written by the group.
  int selectColorID = 0;

  /// The lane kind (0 to 3): 0 narrow, 1 wide, 2 and 3 from designer values.
  int TYPE() const { return _TYPE; }
  /// Stores the kind, sets the width marker's x-scale (1 gives 7.2, 2 gives 3.2, 3 gives
  /// 8.0, any other 4.0 world units) and fills the lane.
  void SetTYPE(int v);

  /// Hides the width marker and fills every curve (the children of `contPath`, in order) with
  /// blocks 1.8 world units apart, the first at the curve's start, so a curve of length L
  /// gets ceil(L / 1.8) blocks. After each curve the group colours its paths (once per group).
  /// Filling twice adds a second set of blocks.
  void CreatePathItems();

  static void Describe(platform::Fields<PixelPath>& f);

 private:
  /// The lane width of kind `_type` (world units): 1 gives 7.2, 2 gives 3.2, 3 gives 8.0,
  /// any other 4.0.
  float GetSize(int _type) const;
  /// Creates and sets up one block at `_pos` (world units) with rotation `_rot`.
  void CreateItems(const platform::Vec3& _pos, const platform::Quat& _rot);
  /// The group three parents up (path, row, rows container, group root), or null.
  GroupPixelPath* Group() const;

  platform::Ref<platform::PathComponent> pathCreater;
  int _TYPE = 0;
  bool paletteWarned = false;
};

}  // namespace game
