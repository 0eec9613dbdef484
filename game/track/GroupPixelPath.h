#pragma once
// A pixel group: rows of parallel pixel paths dropped onto a track part.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace game {

class PixelPath;

/// On the root of a pixel-group template. Decides the colour of each of its paths, starting
/// from the colour the track part requests, and for a group of one straight row the width
/// and sideways place of each path. The paths are filled on the group's first frame.
class GroupPixelPath : public platform::Component {
 public:
  /// Container of the rows (a direct child of the root); each row's children are its paths,
  /// at most three, first child leftmost.
  platform::Ref<platform::GameObject> contRowItems;
  /// The group lies on a curve: its paths keep their designer widths and never move sideways.
  bool isCurve = true;
  /// Current colour order: entry k is the colour id of the path in slot k of the row being
  /// coloured (0 to `LEN_COLOR` - 1).
  std::vector<int> listColors;

  /// The requested colour id.
  int selectColorGroup() const { return _selectColor; }
  /// Puts the requested colour first and colours every path (`changeColor`).
  void SetSelectColorGroup(int v);

  /// Gives every path a colour id, once per group; later calls change nothing.
  void changeColor();
  /// The variant of `changeColor` that reshuffles the colours for every row.
  void changeColorPipe();

  /// Creation: draws the initial colour order and the three lane kinds.
  void Awake() override;
  /// First frame: `changeSize`.
  void Start() override;

  static void Describe(platform::Fields<GroupPixelPath>& f);

 private:
  /// Fills every path, sets the lane kinds and orders a straight row of three.
  void changeSize();
  /// Places the paths of a straight row of three sideways by their pattern of lane kinds.
  void OrderPaths();
  /// Sets the local x of `_path` to `_val` (world units).
  void ChangePos(PixelPath* _path, float _val);
  /// Reorders the colours for a row of `_len` paths: three colours for a row of three or
  /// more, else the first two (never more than the order holds).
  void swapColors(int _len);
  /// The colouring loop of `changeColor` (a row of three draws a fresh order, later rows of
  /// several reorder it) or, with `reshuffleEveryRow`, of `changeColorPipe`.
  void AssignColors(bool reshuffleEveryRow);
  /// After a load or copy: every row holds at most three lanes, each with a `PixelPath`.
  std::string CheckRows();

  std::vector<int> listSize;
  std::vector<platform::Ref<PixelPath>> listPaths;
  bool isColorChange = false;
  int _selectColor = 0;
};

}  // namespace game
