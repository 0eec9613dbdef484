#pragma once
// Registration of the run components.

namespace platform {
class Registry;
}

namespace game::run {

/// Registers MainController.
void Register(platform::Registry& registry);

}  // namespace game::run
