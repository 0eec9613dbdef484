#pragma once
// The running score total, the coins and the best score, kept in the preference store.

#include "platform/core/Component.h"

namespace game {

/// Reads "Score" and "Coin" at creation; every write goes straight to the store.
class ScoreManager : public platform::Component {
 public:
  /// Loads the stored score total and coin count.
  void Awake() override;
  /// Quitting clears the stored running total.
  void OnApplicationQuit() override;

  /// Adds `_score` to the running total and stores it under "Score"; the total stops at the
  /// largest int instead of wrapping.
  void UpdateScore(int _score);
  int GetScore() const { return score; }
  /// Replaces the coin count with `_coin` and stores it under "Coin".
  void UpdateCoin(int _coin);
  int GetCoin() const { return coin; }
  /// Stores 0 under "Score"; the in-memory total keeps its value.
  void ClearScore();
  /// Stores the in-memory total under "BestScore".
  void SaveBestScore();
  /// The stored best score (0 when absent).
  int GetBestScore() const;
  /// True exactly when the stored best is less than the running total.
  bool CheckNewBestScore() const;

  static void Describe(platform::Fields<ScoreManager>& f);

 private:
  int score = 0;
  int coin = 0;
};

}  // namespace game
