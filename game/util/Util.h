#pragma once
// Registration of the shared helpers' types (none are components).

namespace platform {
class Registry;
}

namespace game::util {

/// Registers this folder's component types.
void Register(platform::Registry& registry);

}  // namespace game::util
