/*
 * Adds the game-flow components to the platform registry in one call, keeping their headers out of
 * the code that asks for the registration.
 */
#include "game/flow/Flow.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameOverPanelManager.h"
#include "game/flow/HUDPanelManager.h"
#include "game/flow/HomePanelManager.h"
#include "game/flow/LevelCompletePanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/ProgressLabels.h"
#include "game/flow/ScoreManager.h"
#include "game/flow/SettingsButton.h"

namespace game::flow {

// A new flow component needs its header above and a line here. The strings stand apart from the
// class names, so renaming a class leaves its registered name as it was.
void Register(platform::Registry& registry) {
  registry.Add<GameManager>("GameManager");
  registry.Add<LevelManager>("LevelManager");
  registry.Add<ScoreManager>("ScoreManager");
  registry.Add<PanelManager>("PanelManager");
  registry.Add<HomePanelManager>("HomePanelManager");
  registry.Add<HUDPanelManager>("HUDPanelManager");
  registry.Add<LevelCompletePanelManager>("LevelCompletePanelManager");
  registry.Add<GameOverPanelManager>("GameOverPanelManager");
  registry.Add<ProgressLabels>("ProgressLabels");
  registry.Add<SettingsButton>("SettingsButton");
}

}  // namespace game::flow
