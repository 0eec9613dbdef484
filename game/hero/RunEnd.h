#pragma once
// The one end of a run, as the hero's goals and hazards claim it.

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "platform/core/Log.h"

namespace game {

/// True when `who` may end the run now: a game manager with its panels is there and the run
/// has not already ended (in `GameOver` or `Completed`). Logs why not otherwise.
inline bool ClaimRunEnd(GameManager* gm, const char* who) {
  if (!gm || !gm->panelManager) {
    platform::Log(std::string(who) + ": no game manager with its panels; the run is not ended");
    return false;
  }
  if (gm->CheckState(States::GameOver) || gm->CheckState(States::Completed)) return false;
  return true;
}

}  // namespace game
