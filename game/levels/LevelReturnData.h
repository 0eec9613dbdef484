#pragma once
// Where the play order stands: the position to play next and whether to rebuild the order.

namespace game {

/// A plain record, created fresh by each `LevelGenerate::callSelectIndex`.
struct LevelReturnData {
  /// Position in the play order of the level to play next.
  int index = 0;
  /// 1 when the order has been played through and is rebuilt, shuffled, at the next run start.
  int mixerEventID = 0;
};

}  // namespace game
