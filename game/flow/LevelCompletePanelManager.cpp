#include "game/flow/LevelCompletePanelManager.h"

#include "platform/ui/Text.h"

namespace game {

void LevelCompletePanelManager::Describe(platform::Fields<LevelCompletePanelManager>& f) {
  f.Field("levelTxt", &LevelCompletePanelManager::levelTxt)
      .Field("bestScoreTxt", &LevelCompletePanelManager::bestScoreTxt)
      .Field("newBestScoreTxt", &LevelCompletePanelManager::newBestScoreTxt)
      .Field("scoreTxt", &LevelCompletePanelManager::scoreTxt)
      .Field("score", &LevelCompletePanelManager::score)
      .Field("newBest", &LevelCompletePanelManager::newBest)
      .Action("OnClickNextBtn", &LevelCompletePanelManager::OnClickNextBtn);
}

void LevelCompletePanelManager::OnEnable() {}

void LevelCompletePanelManager::OnClickNextBtn() {}

}  // namespace game
