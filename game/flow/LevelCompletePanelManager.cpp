/*
 * Settles a won run when the panel appears, then hands over to the next one. The best score is
 * settled first, then the win is reported, an interstitial may be asked for, and the stored level
 * moves on. The Next button raises the level-up flag and asks for the reload.
 */
#include "game/flow/LevelCompletePanelManager.h"

#include <string>

#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsEvents.h"
#include "game/ads/SessionTimer.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScoreManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace game {

void LevelCompletePanelManager::Describe(platform::Fields<LevelCompletePanelManager>& f) {
  f.Field("levelTxt", &LevelCompletePanelManager::levelTxt)
      .Field("bestScoreTxt", &LevelCompletePanelManager::bestScoreTxt)
      .Field("newBestScoreTxt", &LevelCompletePanelManager::newBestScoreTxt)
      .Field("scoreTxt", &LevelCompletePanelManager::scoreTxt)
      .Field("score", &LevelCompletePanelManager::score)
      .Field("newBest", &LevelCompletePanelManager::newBest)
      .Action("OnClickNextBtn", &LevelCompletePanelManager::OnClickNextBtn)
      .NeedsObject<GameManager>("Canvas");
}

void LevelCompletePanelManager::OnEnable() {
  GameManager* gm = GameManager::Instance();
  ScoreManager* scores = gm ? gm->scoreManager.Get() : nullptr;
  LevelManager* levels = gm ? gm->levelManager.Get() : nullptr;
  if (!scores || !levels) {
    platform::LogWarning("LevelCompletePanelManager on \"" + name() + "\": no game manager with its progress store");
    return;
  }
  // Tested before saving, since afterwards the stored best equals the total and the test fails. A
  // tie is no new best: 120 against 120 takes the other branch, 121 saves.
  if (scores->CheckNewBestScore()) {
    scores->SaveBestScore();
    if (newBest) newBest->SetActive(true);
    if (newBestScoreTxt) newBestScoreTxt->text = std::to_string(scores->GetBestScore());
  } else {
    if (score) score->SetActive(true);
    if (bestScoreTxt) bestScoreTxt->text = "Best: " + std::to_string(scores->GetBestScore());
    if (scoreTxt) scoreTxt->text = std::to_string(scores->GetScore());
  }
  // Read before SaveLevel, so finishing level 5 shows and reports 5 while the store ends at 6.
  const int level = levels->GetLevel();
  if (levelTxt) levelTxt->text = "Level " + std::to_string(level);
  AnalyticsEvents::LevelFinish(level, LevelResult::Win);
  SessionTimer* timer = SessionTimer::Instance();
  if (timer && timer->ReadyToShowAd()) {
    if (AdsManager* ads = gm->adsManager.Get()) ads->ShowInterstitial();
  }
  levels->SaveLevel();
}

void LevelCompletePanelManager::OnClickNextBtn() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Set before asking for Replay, which reloads the scene; the flag outlasts that because it sits
  // in the preference store.
  if (gm->levelManager) gm->levelManager->LevelUp(true);
  gm->SetState(States::Replay);
}

}  // namespace game
