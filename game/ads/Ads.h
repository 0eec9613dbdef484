#pragma once
// Registration of the advertising components.

namespace platform {
class Registry;
}

namespace game::ads {

/// Registers AdsManager.
void Register(platform::Registry& registry);

}  // namespace game::ads
