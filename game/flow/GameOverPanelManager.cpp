#include "game/flow/GameOverPanelManager.h"

#include "platform/ui/Text.h"

namespace game {

void GameOverPanelManager::Describe(platform::Fields<GameOverPanelManager>& f) {
  f.Field("bestScoreTxt", &GameOverPanelManager::bestScoreTxt)
      .Field("scoreTxt", &GameOverPanelManager::scoreTxt)
      .Action("OnClickReplayBtn", &GameOverPanelManager::OnClickReplayBtn);
}

void GameOverPanelManager::OnEnable() {}

void GameOverPanelManager::OnClickReplayBtn() {}

}  // namespace game
