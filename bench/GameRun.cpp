/*
 * Sets up one bot-played game inside the calling process, steps it a frame at a time and measures
 * it. Start wires process-wide stores, offline services, an engine and the Main scene together,
 * and has to succeed before RunFrame is called. The bot polls through a timing wrapper that adds
 * to a running total, from which RunFrame takes each frame's share. Two helpers stand apart from
 * the game: one condenses samples into a few figures, the other reads the process's memory use.
 */
#include "GameRun.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "app/AutoplayBot.h"
#include "game/Game.h"
#include "game/flow/GameManager.h"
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
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Ui.h"

namespace bench {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(TINTRAIL_SOURCE_DIR) / "assets";
using Clock = std::chrono::steady_clock;

// The steady clock never steps back, so a system time change can't spoil a measurement.
double MicrosSince(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

}  // namespace

// Takes the samples by value because it sorts them. An empty set returns all zeros, which also
// avoids dividing by zero in the mean.
Spread Spread::Of(std::vector<double> samples) {
  Spread s;
  s.count = samples.size();
  if (samples.empty()) return s;
  std::sort(samples.begin(), samples.end());
  // The index is q times the count, rounded down, without interpolation. With 4 samples the median
  // is index 2, the upper of the middle pair, and p99 is index 3 (3.96 cut), the maximum.
  const auto at = [&](double q) { return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))]; };
  s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
  s.median = at(0.5);
  s.p99 = at(0.99);
  s.max = samples.back();
  return s;
}

MemoryNow MemoryNow::Read() {
  MemoryNow m;
  // The first two fields of statm are total and resident size in pages, hence the page size
  // factor: 25,600 pages of 4,096 bytes give 100 MiB. If the file can't be opened or parsed,
  // residentMiB stays 0.
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    unsigned long size = 0, resident = 0;
    if (std::fscanf(f, "%lu %lu", &size, &resident) == 2)
      m.residentMiB = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    std::fclose(f);
  }
  const struct mallinfo2 info = mallinfo2();
  // Large blocks that malloc maps directly are counted in hblkhd, not in uordblks, so both are
  // added.
  m.heapMiB = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
  return m;
}

// The bot, its time counted.
class GameRun::TimedBot final : public platform::PointerSource {
 public:
  TimedBot(platform::Engine& engine, double& micros) : bot_(engine), micros_(micros) {}
  void Poll(int frame, std::vector<platform::PointerEvent>& out) override {
    const Clock::time_point t = Clock::now();
    bot_.Poll(frame, out);
    // Adds to a total owned by the GameRun, so that object's counter has to outlive this source.
    micros_ += MicrosSince(t);
  }

 private:
  tintrail::AutoplayBot bot_;
  double& micros_;
};

GameRun::GameRun() : services_(platform::ServiceOwner::Process().Begin()) {}

// Teardown order matters. The backend is unhooked before the renderer dies, and the renderer goes
// while its GL context still exists. The engine is reset by hand because store_ is declared after
// it and would otherwise be destroyed first. The global store pointers are cleared last, so they
// stay set while the engine shuts down. render_ is still null if Start returned early.
GameRun::~GameRun() {
  if (render_) render_->SetBackend(nullptr);
  renderer_.reset();
  context_.reset();
  engine_.reset();
  results_.Detach();
  platform::PlayerPrefs::SetStore(nullptr);
  platform::Resources::SetStore(nullptr);
}

std::string GameRun::Start(const Options& options) {
  platform::LogSinks::SetStdout(false);
  platform::Screen::SetSize(options.width, options.height);
  std::string error, text;
  auto buildSettings = std::make_unique<platform::BuildSettings>();
  const std::filesystem::path settings = kAssets / "settings/build.json";
  if (!platform::ReadFileWithLimit(settings, platform::BuildSettings::kMaxFileBytes, text, error) ||
      !platform::ParseBuildSettings(text, settings, *buildSettings, error))
    return error;
  services_.owner().Install(std::move(buildSettings), &platform::BuildSettings::SetCurrent);
  platform::OfflineServicesConfig config;
  config.ads.autoCloseSeconds = 2.0f;  // as in an unattended run
  if (!options.dataDir.empty()) config.analyticsFile = options.dataDir / "analytics.jsonl";
  services_.owner().InstallOffline(config);
  engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{options.seed});
  platform::RegisterEngineTypes(engine_->registry());
  game::Register(engine_->registry());
  platform::Font::LoadBuiltIns();
  store_ = std::make_unique<platform::AssetStore>(engine_->registry(), kAssets);
  if (!store_->Load(error)) return error;
  platform::Resources::SetStore(store_.get());
  engine_->SetSceneSource(store_.get());
  prefs_.emplace(options.dataDir.empty() ? platform::PreferenceStore::OpenInMemory()
                                         : platform::PreferenceStore::OpenDefault(options.dataDir));
  // The global keeps a bare pointer into this object's optional, which is why the destructor
  // clears it.
  platform::PlayerPrefs::SetStore(&*prefs_);
  platform::PointerInput& pointer = platform::PointerInput::Of(*engine_);
  platform::Scheduler::Of(*engine_);
  platform::EventSystem::Of(*engine_);
  render_ = &platform::RenderSystem::Of(*engine_);
  platform::Engine& engine = *engine_;
  // The lambda refers to the engine object itself, not to the local name, so it stays valid after
  // Start returns.
  render_->AddUiPainter([&engine](platform::DrawList2D& list) { platform::PaintCanvases(engine, list); });
  services_.owner().Attach(*engine_);
  platform::OfflineAdsPresenter::Attach(*engine_);
  if (options.render) {
    // The context comes first because creating the renderer needs GL to be available.
    context_ = platform::OffscreenContext::Create(options.width, options.height, &error);
    if (!context_) return "no offscreen GL context: " + error;
    renderer_ = platform::GlRenderer::Create(&error);
    if (!renderer_) return error;
  }
  if (!engine_->LoadSceneNow("Main")) return "no Main scene";
  pointer.AddSource(std::make_unique<TimedBot>(*engine_, botMicros_));
  results_.Attach();
  engine_->StartPending();
  if (renderer_) render_->SetBackend(renderer_.get());
  return {};
}

// The returned time includes the bot's share; subtract lastBotMicros() for the rest. When drawing,
// Finish is inside the timed span so that the GL work is counted too.
double GameRun::RunFrame() {
  const double botBefore = botMicros_;
  const Clock::time_point t = Clock::now();
  engine_->RunFrame(1.0 / 60.0);
  if (context_) context_->Finish();
  const double micros = MicrosSince(t);
  // A total of 500 before the frame and 512 after it gives 12 for this frame.
  lastBotMicros_ = botMicros_ - botBefore;
  ++frames_;
  return micros;
}

// False as well while no GameManager instance exists.
bool GameRun::playing() const {
  const game::GameManager* gm = game::GameManager::Instance();
  return gm && gm->CheckState(game::States::Play);
}

// Needs a Start that got as far as setting render_, which is null before that.
const platform::RenderStats& GameRun::renderStats() const { return render_->stats(); }

}  // namespace bench
