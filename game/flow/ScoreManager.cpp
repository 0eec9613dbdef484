#include "game/flow/ScoreManager.h"

#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

void ScoreManager::Awake() {
  score = PlayerPrefs::GetInt("Score", 0);
  coin = PlayerPrefs::GetInt("Coin", 0);
}

void ScoreManager::OnApplicationQuit() { ClearScore(); }

void ScoreManager::UpdateScore(int _score) {
  score += _score;
  PlayerPrefs::SetInt("Score", score);
}

void ScoreManager::UpdateCoin(int _coin) {
  coin = _coin;
  PlayerPrefs::SetInt("Coin", _coin);
}

void ScoreManager::ClearScore() { PlayerPrefs::SetInt("Score", 0); }
void ScoreManager::SaveBestScore() { PlayerPrefs::SetInt("BestScore", score); }
int ScoreManager::GetBestScore() const { return PlayerPrefs::GetInt("BestScore", 0); }
bool ScoreManager::CheckNewBestScore() const { return GetBestScore() < score; }

void ScoreManager::Describe(platform::Fields<ScoreManager>&) {}

}  // namespace game
