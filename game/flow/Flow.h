#pragma once
// Registration of the game-flow components.

namespace platform {
class Registry;
}

namespace game::flow {

/// Registers GameManager, LevelManager, ScoreManager, PanelManager and the screen controllers.
void Register(platform::Registry& registry);

}  // namespace game::flow
