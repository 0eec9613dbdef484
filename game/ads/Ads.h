#pragma once
// Registration of the advertising components.

namespace platform {
class Registry;
}

namespace game::ads {

/// Registers AdsManager and SessionTimer.
void Register(platform::Registry& registry);

}  // namespace game::ads
