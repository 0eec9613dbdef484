// The stored play order ("LevelID" and "LevelType" of the preference store), restored by
// the level sequence as the game's main scene sets it up: five normal level templates and
// two bonus ones, a bonus after every two normal levels.
//
// Input: the "LevelID" text, a line break, then the "LevelType" text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/levels/Level.h"
#include "game/levels/LevelGenerate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace platform;

struct World {
  Engine engine{EngineOptions{1}};
  PreferenceStore prefs = PreferenceStore::OpenInMemory();
  Scene templates{engine.registry(), Scene::Kind::Templates, "templates"};
  game::LevelGenerate* generator = nullptr;

  World() {
    LogSinks::SetStdout(false);
    game::Register(engine.registry());
    PlayerPrefs::SetStore(&prefs);
    generator = engine.scene().CreateGameObject("LevelGenerate")->AddComponent<game::LevelGenerate>();
    for (int i = 0; i < 5; ++i) generator->levelNormal.emplace_back(Template("Level0" + std::to_string(i + 1)));
    for (int i = 0; i < 2; ++i) generator->levelBonus.emplace_back(Template("Bonus0" + std::to_string(i + 1)));
    generator->stepBonus = 3;
  }
  GameObject* Template(const std::string& name) {
    GameObject* made = templates.CreateGameObject(name);
    made->AddComponent<game::Level>();
    return made;
  }
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

std::vector<std::string> Names(const game::LevelGenerate& lg) {
  std::vector<std::string> out;
  for (const Ref<game::Level>& level : lg.getlistLevelAll) out.push_back(level ? level->name() : std::string());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = TheWorld();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  PlayerPrefs::SetString("LevelID", input.substr(0, newline));
  PlayerPrefs::SetString("LevelType", newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));

  game::LevelGenerate& lg = *world.generator;
  lg.GetLevelData(false, false);
  const std::vector<std::string> order = Names(lg);
  fuzz::Require(!order.empty(), "the play order is never empty");
  fuzz::Require(lg.getlistLevelAllIndex.size() == order.size(), "every position has its template index");
  for (const std::string& name : order) fuzz::Require(!name.empty(), "every position of the play order has a level");
  for (int position : {-1, 0, 3, 1 << 30}) {
    const int playable = lg.PlayableIndex(position);
    fuzz::Require(playable >= 0 && playable < static_cast<int>(order.size()), "a stored position plays a level");
  }
  // What the order is now reads back as the same order.
  lg.GetLevelData(false, false);
  fuzz::Require(Names(lg) == order, "the play order reads back unchanged");
  return 0;
}
