#pragma once
// Registration of the track content components.

namespace platform {
class Registry;
}

namespace game::track {

/// Registers the pixel groups, paths, blocks and cubes, the ground and jump pads and the
/// path decorations.
void Register(platform::Registry& registry);

}  // namespace game::track
