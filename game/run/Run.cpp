/*
 * Adds the run's two component types to the registry under fixed names.
 */
#include "game/run/Run.h"

#include "game/run/MainController.h"
#include "game/run/RunSounds.h"

namespace game::run {

void Register(platform::Registry& registry) {
  registry.Add<MainController>("MainController");
  registry.Add<RunSounds>("RunSounds");
}

}  // namespace game::run
