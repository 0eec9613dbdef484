#include "game/hero/Dead.h"

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/hero/RunEnd.h"
#include "platform/physics/Collider.h"

namespace game {

void Dead::Describe(platform::Fields<Dead>&) {}

void Dead::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("Player")) return;
  GameManager* gm = GameManager::Instance();
  if (!ClaimRunEnd(gm, "Dead")) return;
  // The hero stays whole; the carrier stops because the state leaves Play.
  gm->panelManager->ChangePanelState(Panels::HUDPanel, false, 0.0f);
  gm->SetState(States::GameOver);
  gm->panelManager->ChangePanelState(Panels::GameOverPanel, true, 0.0f);
}

}  // namespace game
