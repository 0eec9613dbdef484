#include "game/hero/Target.h"

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/hero/RunEnd.h"
#include "platform/physics/Collider.h"

namespace game {

void Target::Describe(platform::Fields<Target>&) {}

void Target::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("Player")) return;
  GameManager* gm = GameManager::Instance();
  if (!ClaimRunEnd(gm, "Target")) return;
  // Completes the level directly: no celebration, no stored level advance, no pulse.
  gm->panelManager->ChangePanelState(Panels::HUDPanel, false, 0.0f);
  gm->SetState(States::Completed);
  gm->panelManager->ChangePanelState(Panels::LevelCompletePanel, true, 0.0f);
}

}  // namespace game
