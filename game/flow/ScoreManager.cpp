/*
 * Keeps the total and the coins in memory beside their stored copies, while the best score lives
 * in the store alone. Awake has to run before UpdateScore, which would otherwise add to 0 and
 * overwrite the stored total.
 */
#include "game/flow/ScoreManager.h"

#include "game/util/AddCapped.h"
#include "game/util/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

void ScoreManager::Awake() {
  score = PlayerPrefs::GetInt(keys::Score, 0);
  coin = PlayerPrefs::GetInt(keys::Coin, 0);
}

void ScoreManager::OnApplicationQuit() { ClearScore(); }

void ScoreManager::UpdateScore(int _score) {
  score = AddCapped(score, _score);
  PlayerPrefs::SetInt(keys::Score, score);
}

void ScoreManager::UpdateCoin(int _coin) {
  coin = _coin;
  PlayerPrefs::SetInt(keys::Coin, _coin);
}

void ScoreManager::ClearScore() { PlayerPrefs::SetInt(keys::Score, 0); }
void ScoreManager::SaveBestScore() { PlayerPrefs::SetInt(keys::BestScore, score); }
int ScoreManager::GetBestScore() const { return PlayerPrefs::GetInt(keys::BestScore, 0); }
// Strictly less: against a best of 120, a total of 120 is no new best, 121 is.
bool ScoreManager::CheckNewBestScore() const { return GetBestScore() < score; }

void ScoreManager::Describe(platform::Fields<ScoreManager>&) {}

}  // namespace game
