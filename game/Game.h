#pragma once
// The game's component types, registered in one place.

namespace platform {
class Registry;
}

namespace game {

/// Registers every component type of the game, folder by folder.
void Register(platform::Registry& registry);

}  // namespace game
