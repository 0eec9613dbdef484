// Loading the game's own assets, and a frame of the game's scene.

#include <benchmark/benchmark.h>

#include <string>

#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetStore.h"
#include "platform/paths/Paths.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Ui.h"

namespace {

void RegisterAll(platform::Registry& registry) {
  platform::RegisterPaths(registry);
  platform::RegisterPhysics(registry);
  platform::RegisterRender(registry);
  platform::RegisterUi(registry);
  game::Register(registry);
}

const std::filesystem::path kAssets = std::filesystem::path(TINTRAIL_SOURCE_DIR) / "assets";

void BM_LoadGameAssets(benchmark::State& state) {
  platform::LogSinks::SetStdout(false);
  platform::Engine engine;
  RegisterAll(engine.registry());
  for (auto _ : state) {
    platform::AssetStore store(engine.registry(), kAssets);
    std::string error;
    if (!store.Load(error)) state.SkipWithError(error.c_str());
    state.counters["objects"] = static_cast<double>(store.objectCount());
  }
}
BENCHMARK(BM_LoadGameAssets)->Unit(benchmark::kMillisecond);

void BM_MainSceneFrame(benchmark::State& state) {
  platform::LogSinks::SetStdout(false);
  platform::PreferenceStore prefs = platform::PreferenceStore::OpenInMemory();
  platform::PlayerPrefs::SetStore(&prefs);
  platform::Engine engine;
  RegisterAll(engine.registry());
  platform::AssetStore store(engine.registry(), kAssets);
  std::string error;
  if (!store.Load(error)) state.SkipWithError(error.c_str());
  engine.SetSceneSource(&store);
  engine.LoadSceneNow("Main");
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
  platform::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
