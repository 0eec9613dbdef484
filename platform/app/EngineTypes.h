#pragma once
// Registration of every component and asset type of the engine's facilities, as a program
// that runs scenes needs them: paths, physics, rendering and the user interface. A game
// registers its own types after these.

#include "platform/core/Registry.h"
#include "platform/paths/Paths.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

namespace platform {

/// Registers the types of `RegisterPaths`, `RegisterPhysics`, `RegisterRender` and
/// `RegisterUi`, in that order.
inline void RegisterEngineTypes(Registry& registry) {
  RegisterPaths(registry);
  RegisterPhysics(registry);
  RegisterRender(registry);
  RegisterUi(registry);
}

}  // namespace platform
