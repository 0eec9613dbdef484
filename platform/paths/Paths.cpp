/*
 * Makes PathComponent available to the registry under its type name string.
 */
#include "platform/paths/Paths.h"

#include "platform/core/Registry.h"
#include "platform/paths/PathComponent.h"

namespace platform {

void RegisterPaths(Registry& registry) { registry.Add<PathComponent>("PathComponent"); }

}  // namespace platform
