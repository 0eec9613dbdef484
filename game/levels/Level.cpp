#include "game/levels/Level.h"

namespace game {

void Level::Describe(platform::Fields<Level>& f) {
  f.Field("ID", &Level::ID)
      .Field("TYPE", &Level::TYPE)
      .Field("contParts", &Level::contParts)
      .Field("prefExit", &Level::prefExit)
      .Field("contExit", &Level::contExit)
      .Field("listPaths", &Level::listPaths)
      .Field("waterY", &Level::waterY);
}

}  // namespace game
