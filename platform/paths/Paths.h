#pragma once
// Registration of the path component types.

namespace platform {

class Registry;

/// Registers "PathComponent".
void RegisterPaths(Registry& registry);

}  // namespace platform
