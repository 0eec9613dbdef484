#include "game/levels/Levels.h"

#include "game/levels/Level.h"
#include "game/levels/LevelGenerate.h"

namespace game::levels {

void Register(platform::Registry& registry) {
  registry.Add<Level>("Level");
  registry.Add<LevelGenerate>("LevelGenerate");
}

}  // namespace game::levels
