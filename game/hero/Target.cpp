#include "game/hero/Target.h"

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void Target::Describe(platform::Fields<Target>& f) { f.Needs<platform::Collider>(); }

void Target::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("Player")) return;
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->panelManager) {
    platform::LogWarning("Target on \"" + name() + "\": no game manager with its panels; the run goes on");
    return;
  }
  // A run that already has its result keeps it: no second state, screen or store.
  if (!gm->ClaimRunEnd(States::Completed, "Target")) return;
  // Completes the level directly: no celebration, no stored level advance, no pulse.
  gm->panelManager->ChangePanelState(Panels::HUDPanel, false, 0.0f);
  gm->panelManager->ChangePanelState(Panels::LevelCompletePanel, true, 0.0f);
}

}  // namespace game
