/*
 * Makes the run controller available to the platform under the name "MainController".
 */
#include "game/run/Run.h"

#include "game/run/MainController.h"

namespace game::run {

void Register(platform::Registry& registry) { registry.Add<MainController>("MainController"); }

}  // namespace game::run
