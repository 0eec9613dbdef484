/*
 * Ties each level component class to the name the registry files it under; string and class must
 * stay paired, since lookups go by the string.
 */
#include "game/levels/Levels.h"

#include "game/levels/Level.h"
#include "game/levels/LevelGenerate.h"
#include "game/levels/PackageGroup.h"
#include "game/levels/PathDoor.h"
#include "game/levels/PathPart.h"

namespace game::levels {

void Register(platform::Registry& registry) {
  registry.Add<Level>("Level");
  registry.Add<LevelGenerate>("LevelGenerate");
  registry.Add<PathPart>("PathPart");
  registry.Add<PackageGroup>("PackageGroup");
  registry.Add<PathDoor>("PathDoor");
}

}  // namespace game::levels
