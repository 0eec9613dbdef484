#pragma once
// The level number shown to the player and the level-up flag, kept in the preference store.

#include "platform/core/Component.h"

namespace game {

/// Every operation goes straight to the preference store ("Level", default 1; "LevelUp",
/// default 0); nothing is cached.
class LevelManager : public platform::Component {
 public:
  /// The stored level number (1 when absent).
  int GetLevel() const;
  /// Stores the stored level number plus one (read again, so each call advances by one); the
  /// number stops at the largest int instead of wrapping.
  void SaveLevel();
  /// Stores 1 under "LevelUp" for true, 0 for false.
  void LevelUp(bool state);
  /// True exactly when the stored "LevelUp" is 1.
  bool IsLevelUp() const;

  static void Describe(platform::Fields<LevelManager>& f);
};

}  // namespace game
