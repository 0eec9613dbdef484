/*
 * Settles a lost run when the game over panel is enabled. OnEnable reaches the score and level
 * stores through the game manager, and without them it logs a warning and changes nothing. The
 * replay button hands over to the game manager's scene reload.
 */
#include "game/flow/GameOverPanelManager.h"

#include <string>

#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsEvents.h"
#include "game/ads/SessionTimer.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScoreManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace game {

void GameOverPanelManager::Describe(platform::Fields<GameOverPanelManager>& f) {
  f.Field("bestScoreTxt", &GameOverPanelManager::bestScoreTxt)
      .Field("scoreTxt", &GameOverPanelManager::scoreTxt)
      .Action("OnClickReplayBtn", &GameOverPanelManager::OnClickReplayBtn)
      .NeedsObject<GameManager>("Canvas");
}

void GameOverPanelManager::OnEnable() {
  GameManager* gm = GameManager::Instance();
  ScoreManager* scores = gm ? gm->scoreManager.Get() : nullptr;
  LevelManager* levels = gm ? gm->levelManager.Get() : nullptr;
  if (!scores || !levels) {
    platform::LogWarning("GameOverPanelManager on \"" + name() + "\": no game manager with its progress store");
    return;
  }
  // Done before the texts are filled, so the "Best:" line is read after a new best has been saved.
  if (scores->CheckNewBestScore()) scores->SaveBestScore();
  if (scoreTxt) scoreTxt->text = std::to_string(scores->GetScore());
  if (bestScoreTxt) bestScoreTxt->text = "Best: " + std::to_string(scores->GetBestScore());
  AnalyticsEvents::LevelFinish(levels->GetLevel(), LevelResult::Lose);
  SessionTimer* timer = SessionTimer::Instance();
  if (timer && timer->ReadyToShowAd()) {
    if (AdsManager* ads = gm->adsManager.Get()) ads->ShowInterstitial();
  }
  // Comes last because the best-score check and the score text above still need the running total.
  scores->ClearScore();
}

void GameOverPanelManager::OnClickReplayBtn() {
  if (GameManager* gm = GameManager::Instance()) gm->Replay();
}

}  // namespace game
