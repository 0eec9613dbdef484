/*
 * Maps a panel value to a string literal, so the returned view stays valid for the whole program.
 */
#include "game/flow/Panels.h"

namespace game {

std::string_view PanelName(Panels panel) {
  switch (panel) {
    case Panels::HomePanel: return "HomePanel";
    case Panels::HUDPanel: return "HUDPanel";
    case Panels::LevelCompletePanel: return "LevelCompletePanel";
    case Panels::GameOverPanel: return "GameOverPanel";
  }
  return {};
}

}  // namespace game
