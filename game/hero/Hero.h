#pragma once
// Registration of the hero components.

namespace platform {
class Registry;
}

namespace game::hero {

/// Registers the carrier, the hero body and legs, the cameras, the destruction effect and
/// the hazards and goals.
void Register(platform::Registry& registry);

}  // namespace game::hero
