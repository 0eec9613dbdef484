/*
 * LevelFinish starts the run-out by ending fever and handing the hero its current speed.
 * LevelCelebrate and GameOver are the two outcomes: both go on only if ClaimRunEnd grants them the
 * end, and then swap the HUD for their own panel. The celebration also saves the next play-order
 * position through GetLevel. SetIsHeroDestroy works apart from these and creates the destruction
 * effect.
 */
#include "game/run/MainController.h"

// MainController: the end of the run. The finish run-out, the celebration and the next
// play-order position, the game over, and the hero's destruction effect.

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/hero/HeroDestroy.h"
#include "game/levels/Level.h"
#include "game/levels/LevelGenerate.h"
#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"

namespace game {

using platform::Log;
using platform::LogWarning;

// Saves the position after indexLevel and returns the index read back from LevelGenerate. With
// five levels, index 3 saves 4, while index 4 wraps to 0 and passes 1 as the second value.
int MainController::GetLevel() {
  LevelGenerate* lg = LevelGenerate::Instance();
  if (!lg) return indexLevel;
  const int next = indexLevel + 1;
  if (next > static_cast<int>(listLevels.size()) - 1) {
    lg->saveSelectIndex(0, 1);
  } else {
    lg->saveSelectIndex(next, 0);
  }
  return lg->callSelectIndex().index;
}

void MainController::LevelFinish() {
  finishFever();
  Follow* follow = player.Get();
  if (!follow) return;
  follow->eventID = 2;
  if (Body* body = follow->body.Get()) body->SetIsPipe(false);
  // Read after finishFever, which has already moved speedRun towards the normal 48.
  follow->speedDown = speedRun;
}

void MainController::LevelCelebrate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    LogWarning("MainController.LevelCelebrate: no GameManager in the scene");
    return;
  }
  // Has to precede the steps below: a repeated pass would save the play order one position
  // further.
  if (!gm->ClaimRunEnd(States::Completed, "MainController.LevelCelebrate")) return;
  Log("Celebrate.......");
  if (particleSystem) particleSystem->gameObject()->SetActive(false);
  if (selectLevel) selectLevel->LevelFinish();
  callTaptic(1.0f, 10, 2);
  indexLevel = GetLevel();
  if (PanelManager* panels = gm->panelManager.Get()) {
    panels->ChangePanelState(Panels::HUDPanel, false, 0.0f);
    panels->ChangePanelState(Panels::LevelCompletePanel, true, 1.5f);
  }
}

void MainController::GameOver() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    LogWarning("MainController.GameOver: no GameManager in the scene");
    return;
  }
  if (!gm->ClaimRunEnd(States::GameOver, "MainController.GameOver")) return;
  finishFever();
  callTaptic(0.1f, 1, 2);
  if (PanelManager* panels = gm->panelManager.Get()) {
    panels->ChangePanelState(Panels::HUDPanel, false, 0.0f);
    panels->ChangePanelState(Panels::GameOverPanel, true, 0.0f);
  }
}

void MainController::SetIsHeroDestroy(const CustomData& d) {
  _IsHeroDestroy = d;
  if (!prefHeroDestroy) return;
  platform::GameObject* effect =
      MyUtils::CreateUtils(prefHeroDestroy.Get(), d.pos, contLevel.Get(), platform::Quat(1, 0, 0, 0));
  HeroDestroy* destroy = effect ? effect->GetComponent<HeroDestroy>() : nullptr;
  if (!destroy) return;
  // Set before Init so that the scale is in place when the effect starts.
  destroy->scaleXZ = d.scaleXZ;
  destroy->Init();
}

}  // namespace game
