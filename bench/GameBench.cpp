// Loading the game's own assets, a frame of the game's scene, and frames of a real fever as
// the player sees it, drawn offscreen at 540 x 960.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "game/Game.h"
#include "game/run/MainController.h"
#include "platform/app/EngineTypes.h"
#include "platform/app/OfflineAdsPresenter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/data/AssetStore.h"
#include "platform/data/BuildSettings.h"
#include "platform/data/Resources.h"
#include "platform/input/PointerInput.h"
#include "platform/input/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/ServiceOwner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Ui.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(TINTRAIL_SOURCE_DIR) / "assets";

void BM_LoadGameAssets(benchmark::State& state) {
  platform::LogSinks::SetStdout(false);
  platform::Engine engine;
  platform::RegisterEngineTypes(engine.registry());
  game::Register(engine.registry());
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
  platform::RegisterEngineTypes(engine.registry());
  game::Register(engine.registry());
  platform::AssetStore store(engine.registry(), kAssets);
  std::string error;
  if (!store.Load(error)) state.SkipWithError(error.c_str());
  engine.SetSceneSource(&store);
  engine.LoadSceneNow("Main");
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
  platform::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

// Times are wall clock; the CPU column is the whole process's (every rasteriser thread of
// Mesa's llvmpipe included), so it shows the work a frame takes however busy the machine is.
// LP_NUM_THREADS=0 in the environment rasterises on the calling thread alone.
//
// The game as the executable runs it with `--headless --autoplay --seed 3 --size 540x960`
// (services offline, the HUD and the banner painted, the bot at the pointer), played until
// fever has run for a quarter second, then drawn offscreen.
class FeverRun {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;
  static constexpr std::uint64_t kSeed = 3;

  FeverRun() : services_(platform::ServiceOwner::Process().Begin()) {}
  ~FeverRun() {
    if (render_) render_->SetBackend(nullptr);
    renderer_.reset();
    context_.reset();
    engine_.reset();
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Resources::SetStore(nullptr);
  }

  // Empty when the run reached fever with a renderer, else why not.
  std::string Start() {
    platform::LogSinks::SetStdout(false);
    platform::Screen::SetSize(kWidth, kHeight);
    std::string error, text;
    auto buildSettings = std::make_unique<platform::BuildSettings>();
    const std::filesystem::path settings = kAssets / "settings/build.json";
    if (!platform::ReadFileWithLimit(settings, platform::BuildSettings::kMaxFileBytes, text, error) ||
        !platform::ParseBuildSettings(text, settings, *buildSettings, error))
      return error;
    services_.owner().Install(std::move(buildSettings), &platform::BuildSettings::SetCurrent);
    platform::OfflineServicesConfig config;
    config.ads.autoCloseSeconds = 2.0f;  // as in an unattended run
    services_.owner().InstallOffline(config);
    engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{kSeed});
    platform::RegisterEngineTypes(engine_->registry());
    game::Register(engine_->registry());
    store_ = std::make_unique<platform::AssetStore>(engine_->registry(), kAssets);
    if (!store_->Load(error)) return error;
    platform::Resources::SetStore(store_.get());
    engine_->SetSceneSource(store_.get());
    platform::PlayerPrefs::SetStore(&prefs_);
    platform::PointerInput& pointer = platform::PointerInput::Of(*engine_);
    platform::Scheduler::Of(*engine_);
    platform::EventSystem::Of(*engine_);
    render_ = &platform::RenderSystem::Of(*engine_);
    platform::Engine& engine = *engine_;
    render_->AddUiPainter([&engine](platform::DrawList2D& list) { platform::PaintCanvases(engine, list); });
    services_.owner().Attach(*engine_);
    platform::OfflineAdsPresenter::Attach(*engine_);
    context_ = platform::OffscreenContext::Create(kWidth, kHeight, &error);
    if (!context_) return "no offscreen GL context: " + error;
    renderer_ = platform::GlRenderer::Create(&error);
    if (!renderer_) return error;
    if (!engine_->LoadSceneNow("Main")) return "no Main scene";
    pointer.AddSource(std::make_unique<tintrail::AutoplayBot>(*engine_));
    // Headless up to the fever, as a `--frames` run before its last frame.
    int feverFrames = 0;
    for (int frame = 0; frame < 6000 && feverFrames < 15; ++frame) {
      engine_->RunFrame(1.0 / 60.0);
      const game::MainController* mc = game::MainController::Instance();
      if (mc && mc->isFever) ++feverFrames;
    }
    if (feverFrames < 15) return "the bot's run of seed 3 reached no fever";
    render_->SetBackend(renderer_.get());
    engine_->RunFrame(1.0 / 60.0);  // uploads the meshes and the HUD's textures
    context_->Finish();
    return {};
  }

  // Draws the frame the scene shows now (UI included) without advancing the game.
  void DrawAgain() {
    render_->ui().Clear();
    render_->PaintUi();
    render_->BuildFrame(frame_);
    renderer_->Draw(frame_, stats_);
    context_->Finish();
  }
  // Runs one whole frame of the game (update, physics, drawing) and waits for the pixels.
  void RunFrame() {
    engine_->RunFrame(1.0 / 60.0);
    context_->Finish();
    stats_ = render_->stats();
  }

  bool fever() const {
    const game::MainController* mc = game::MainController::Instance();
    return mc && mc->isFever;
  }
  const platform::RenderStats& stats() const { return stats_; }
  const platform::RenderFrame& frame() const { return frame_; }
  const platform::GlRenderer& renderer() const { return *renderer_; }

 private:
  platform::ServiceOwner::Scope services_;
  platform::PreferenceStore prefs_ = platform::PreferenceStore::OpenInMemory();
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::AssetStore> store_;
  std::unique_ptr<platform::OffscreenContext> context_;
  std::unique_ptr<platform::GlRenderer> renderer_;
  platform::RenderSystem* render_ = nullptr;
  platform::RenderFrame frame_;
  platform::RenderStats stats_;
};

void ReportFrame(benchmark::State& state, const FeverRun& run, int maxDrawCalls) {
  const platform::RenderStats& s = run.stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["maxDrawCalls"] = maxDrawCalls;
  state.counters["meshBatches"] = s.meshBatches;
  state.counters["instances"] = s.meshInstances;
  state.counters["particles"] = s.particles;
  state.counters["uiTriangles"] = s.uiTriangles;
  state.counters["cameras"] = s.cameras;
  if (const platform::Camera* camera = platform::Camera::main()) state.counters["fieldOfView"] = camera->fieldOfView;
  state.SetLabel(run.renderer().description());
}

// One fever frame drawn again and again: the renderer's whole cost of that frame (building
// it from the scene, the GL calls and Mesa's rasterising), nothing of the game's update.
void BM_FeverFrameDraw(benchmark::State& state) {
  FeverRun run;
  if (const std::string error = run.Start(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) run.DrawAgain();
  ReportFrame(state, run, run.stats().drawCalls);
}
BENCHMARK(BM_FeverFrameDraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(200);

// Whole frames through the fever (update, physics, the burst cubes, drawing): 120 frames
// (2 of fever's 5 seconds) from a quarter second in.
void BM_FeverFrames(benchmark::State& state) {
  FeverRun run;
  if (const std::string error = run.Start(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  int maxDrawCalls = 0;
  int feverFrames = 0;
  for (auto _ : state) {
    run.RunFrame();
    maxDrawCalls = std::max(maxDrawCalls, run.stats().drawCalls);
    feverFrames += run.fever() ? 1 : 0;
  }
  ReportFrame(state, run, maxDrawCalls);
  state.counters["feverFrames"] = feverFrames;
}
BENCHMARK(BM_FeverFrames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(120);

}  // namespace
