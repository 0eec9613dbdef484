/*
 * Turns a press of the play button into two panel changes and a state change, all made through the
 * game manager; without it or its panel manager nothing happens.
 */
#include "game/flow/HomePanelManager.h"

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"

namespace game {

void HomePanelManager::Describe(platform::Fields<HomePanelManager>& f) {
  f.Action("OnClickPlayBtn", &HomePanelManager::OnClickPlayBtn).NeedsObject<GameManager>("Canvas");
}

void HomePanelManager::OnClickPlayBtn() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->panelManager) return;
  gm->panelManager->ChangePanelState(Panels::HomePanel, false, 0.0f);
  gm->SetState(States::Waiting);
  gm->panelManager->ChangePanelState(Panels::HUDPanel, true, 0.0f);
}

}  // namespace game
