#include "game/levels/Level.h"

#include "game/hero/Exit.h"
#include "game/levels/PathPart.h"

namespace game {

void Level::Describe(platform::Fields<Level>& f) {
  using platform::FieldUse;
  f.Field("ID", &Level::ID)
      .Field("TYPE", &Level::TYPE)
      .Field("contParts", &Level::contParts)
      .Field("prefExit", &Level::prefExit)
      .Field("contExit", &Level::contExit)
      .Field("listPaths", &Level::listPaths)
      .Field("exit", &Level::exit, FieldUse::Runtime)
      .Field("waterY", &Level::waterY)
      .Field("listCreatePart", &Level::listCreatePart, FieldUse::Runtime);
}

void Level::Awake() {}

int Level::GetRangeID(const CustomData&) { return 0; }

void Level::LevelFinish() {}

void Level::GenerateLevel() {}

void Level::MixerPartGroupID() {}

void Level::CreateParts() {}

void Level::CreateExit() {}

void Level::Init() {}

}  // namespace game
