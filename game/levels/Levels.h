#pragma once
// Registration of the level components.

namespace platform {
class Registry;
}

namespace game::levels {

/// Registers Level, LevelGenerate, PathPart, PackageGroup and PathDoor.
void Register(platform::Registry& registry);

}  // namespace game::levels
