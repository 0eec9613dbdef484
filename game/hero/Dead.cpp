#include "game/hero/Dead.h"

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void Dead::Describe(platform::Fields<Dead>& f) { f.Needs<platform::Collider>(); }

void Dead::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("Player")) return;
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->panelManager) {
    platform::LogWarning("Dead on \"" + name() + "\": no game manager with its panels; the run goes on");
    return;
  }
  // A run that already has its result keeps it: no second state, screen or store.
  if (!gm->ClaimRunEnd(States::GameOver, "Dead")) return;
  // The hero stays whole; the carrier stops because the state leaves Play.
  gm->panelManager->ChangePanelState(Panels::HUDPanel, false, 0.0f);
  gm->panelManager->ChangePanelState(Panels::GameOverPanel, true, 0.0f);
}

}  // namespace game
