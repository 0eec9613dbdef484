#include "platform/app/App.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "platform/app/EngineTypes.h"
#include "platform/app/FrameSchedule.h"
#include "platform/app/OfflineAdsPresenter.h"
#include "platform/app/FrameRateCounter.h"
#include "platform/app/PauseMenu.h"
#include "platform/app/PlayerSettings.h"
#include "platform/app/SettingsScreen.h"
#include "platform/app/OptionPaths.h"
#include "platform/app/PageQuery.h"
#include "platform/app/PreferenceKeeper.h"
#include "platform/app/ProcessSignals.h"
#include "platform/app/ScreenshotFolder.h"
#include "platform/app/SessionLogs.h"
#include "platform/app/StateHash.h"
#include "platform/app/Window.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/FileError.h"
#include "platform/core/JoiningThread.h"
#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/core/WriteFile.h"
#include "platform/data/AssetStore.h"
#include "platform/data/BuildSettings.h"
#include "platform/data/Resources.h"
#include "platform/input/PointerInput.h"
#include "platform/input/Screen.h"
#include "platform/math/Text.h"
#include "platform/physics/Physics.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServiceOwner.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/time/Application.h"
#include "platform/time/FramePacer.h"
#include "platform/time/ProcessClock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Notices.h"
#include "platform/ui/Ui.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#ifndef TINTRAIL_VERSION
#define TINTRAIL_VERSION "0.0.0"
#endif

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long a house interstitial stays up when nobody is there to close it, seconds.
constexpr float kHouseAdSecondsUnattended = 2.0f;

double SecondsSince(SteadyClock::time_point t) { return std::chrono::duration<double>(SteadyClock::now() - t).count(); }

// Whole milliseconds since the process started, as the kernel records its start.
std::string MillisecondsSinceStart() { return std::to_string(static_cast<int>(SecondsSinceProcessStart() * 1000.0)); }

// The launch screen's colour: a pale mint sky, near the pastel skies of the levels.
constexpr Rgba kLaunchColor{0.82f, 0.92f, 0.86f, 1.0f};

// The program's own message about a start or an action it cannot do: on the terminal always,
// and in the log files.
void Fail(const std::string& message) { LogError("tintrail: " + message); }

// Height of a notice's text on screen, pixels: 36 units of a 1080 x 1920 portrait layout.
float NoticePixels() {
  return 36.0f * std::min(static_cast<float>(Screen::width()) / 1080.0f, static_cast<float>(Screen::height()) / 1920.0f);
}


// The timed notices ("Screenshot saved") near the top of the screen, over everything.
void PaintTimedNotices(const Engine& engine, DrawList2D& list) {
  const Notices* notices = Notices::FindIn(engine);
  if (notices == nullptr) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  notices->Paint(list, NoticeKind::Timed, LayoutRect{{w * 0.04f, h * 0.5f}, {w * 0.96f, h * 0.93f}}, NoticePixels());
}

#if defined(__EMSCRIPTEN__)
// In the browser the window is the page's canvas, there for a headless run too: it shows one
// of the frames each callback runs.
constexpr bool kWindowAlways = true;
#else
constexpr bool kWindowAlways = false;
#endif

// Tells the page that something happened ("launch-frame", "first-frame"), for its loading
// screen and for the tests that time it (`Module.onPageEvent`); nothing outside the browser.
void TellPage([[maybe_unused]] const char* event) {
#if defined(__EMSCRIPTEN__)
  EM_ASM({ if (Module["onPageEvent"]) Module["onPageEvent"](UTF8ToString($0)); }, event);
#endif
}

// Frames a headless `--runs` run waits for each result: ten minutes at 60 frames a second.
constexpr long long kHeadlessFramesPerResult = 10LL * 60 * 60;

// Where the renderer keeps its built shader programs between starts: beside the progress
// when --data-dir is given, else in the user's cache folder; empty when there is none.
std::filesystem::path ProgramCachePath(const AppOptions& options) {
  const std::filesystem::path file = "gl-programs.bin";
  if (options.dataDir) return std::filesystem::path(*options.dataDir) / "cache" / file;
  const auto absolute = [](const char* name) -> std::optional<std::filesystem::path> {
    const char* value = std::getenv(name);
    if (!value || !*value || !std::filesystem::path(value).is_absolute()) return std::nullopt;
    return std::filesystem::path(value);
  };
  if (const auto cache = absolute("XDG_CACHE_HOME")) return *cache / "tintrail" / file;
  if (const auto home = absolute("HOME")) return *home / ".cache" / "tintrail" / file;
  return {};
}

void SavePrograms(GlRenderer& renderer) {
  std::string why;
  if (!renderer.SaveProgramCache(&why)) LogWarning("Shader programs are not kept for the next start: " + why);
}

// Frame times of the window: vsync where the display refreshes at the target rate, the clock
// otherwise (and once vsync turns out not to hold frames).
class WindowPacing {
 public:
  double Next(Window& window) {
    const int target = Application::targetFrameRate();
    const FramePacing wanted = vsyncFails_ ? ChooseFramePacing(false, 0, target)
                                           : ChooseFramePacing(window.vsyncAvailable(), window.refreshRate(), target);
    if (!chosen_ || wanted != pacing_) {
      chosen_ = true;
      pacing_ = wanted;
      window.SetVsync(wanted.vsync);
      const std::string rate = std::to_string(static_cast<int>(std::lround(1.0 / wanted.period)));
      Log(wanted.vsync ? "Window: frames paced by vsync at " + rate + " Hz"
                       : "Window: frames paced by the clock at " + rate + " a second");
    }
    const double seconds = pacer_.NextFrame(pacing_);
    if (pacing_.vsync && !pacer_.vsyncHoldsFrames()) {
      vsyncFails_ = true;
      Log("Window: vsync does not hold frames; pacing by the clock");
    }
    return seconds;
  }

 private:
  FramePacer pacer_;
  FramePacing pacing_;
  bool chosen_ = false;
  bool vsyncFails_ = false;
};

struct RunState {
  int frames = 0;
  int results = 0;
  double simSeconds = 0.0;
};

std::string SummaryJson(const RunState& run, double wallSeconds, const std::vector<std::string>& gameFields,
                        const StateHash& state) {
  std::string out = "{";
  for (const std::string& field : gameFields) out += field + ", ";
  char tail[200];
  std::snprintf(tail, sizeof tail, "\"frames\": %d, \"simSeconds\": %.3f, \"wallSeconds\": %.3f, \"stateHash\": \"%s\"}",
                run.frames, run.simSeconds, wallSeconds, state.Hex().c_str());
  return out + tail;
}

// One run of the program, from its start to its summary. Everything the frame loop touches
// lives here, on the heap, so that the loop can be a plain loop (the desktop) or the
// browser's per-frame callback, which returns to the page between frames.
class Session {
 public:
  Session(const AppOptions& options, const GameHooks& hooks)
      : options_(options), hooks_(hooks), services_(ServiceOwner::Process().Begin()) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// Everything before the first frame: the exit code of a start that is refused, else none.
  /// In the browser it ends once the launch screen is drawn: `CompleteStart` does the rest.
  std::optional<int> Start();
#if defined(__EMSCRIPTEN__)
  /// The start-up work, once the launch screen is on the page, and its verdict as `Start`'s.
  std::optional<int> CompleteStart();
#endif
  /// One frame; `realDt` is the frame's real length in seconds where the caller paces the
  /// frames (the browser), else a window run paces itself. True when the run is over: the
  /// end of the run (screenshot, recording, summary) has been done and `exitCode()` holds.
  bool Step(std::optional<double> realDt = std::nullopt);
#if defined(__EMSCRIPTEN__)
  /// A headless run in the browser: frames until `seconds` of real time have passed (one at
  /// least), the first of them drawn on the page when `draw`. True when the run is over, as
  /// for `Step`.
  bool StepFor(double seconds, bool draw);
#endif
  int exitCode() const { return exitCode_; }
  /// True for a run on the simulated clock (`--headless`).
  bool headless() const { return options_.headless; }

 private:
  void Finish();
  bool SaveScreenshot(const std::string& path, std::string& why);
  // F12: a picture of the frame just drawn into the data directory's screenshots/.
  void SavePlayerScreenshot();
  // What the start-up work found, and what the frames need once it is done.
  std::optional<int> FinishStart();
  std::string RecordingHeader() const;

  const AppOptions options_;
  const GameHooks hooks_;
  const SteadyClock::time_point wallStart_ = SteadyClock::now();
  // Every service installed below is removed again, in reverse order, however this ends.
  const ServiceOwner::Scope services_;
  std::optional<Timeline> timeline_;
  BuildSettings settings_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AssetStore> assets_;
  enum class StartState { AssetsBroken, NoScene, Ready };
  StartState start_ = StartState::AssetsBroken;
  std::string assetsError_;
  std::string launchShownMs_;
#if defined(__EMSCRIPTEN__)
  std::function<void()> startUpWork_;  // done by CompleteStart
#endif
  std::optional<PreferenceStore> prefs_;
  std::filesystem::path dataDir_;  // empty when there is no usable one
  PointerInput* pointer_ = nullptr;
  RenderSystem* render_ = nullptr;
  Ref<PauseMenu> pause_;
  FrameRateCounter frameRate_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<OffscreenContext> offscreen_;
  std::unique_ptr<GlRenderer> renderer_;

  RunState run_;
  // A headless run that counts results has no window to close: when the results do not come
  // (a game that cannot end a level), it stops after ten simulated minutes a result.
  std::optional<long long> resultsDueBy_;
  bool missedResults_ = false;
  WindowPacing pacing_;
  SimulatedClock simulated_;
  bool firstDrawn_ = false;
  // The sounds are made on a thread of their own after the first frame; the device opens
  // once they are (until then the game's sounds are dropped, its music waits).
  std::optional<AudioOutput> sound_;
  double lastDt_ = simulated_.frameSeconds();
  std::uint64_t seed_ = 0;  // of the shared random generator, given or drawn
  bool screenshotAsked_ = false;  // F12: saved once the frame is drawn, before it is shown
  std::optional<TestRaise> testRaise_;  // a signal the run raises itself, for the tests
  int exitCode_ = 0;
};

std::optional<int> Session::Start() {
  const AppOptions& options = options_;
  const GameHooks& hooks = hooks_;
  Audio::Get().Reset();  // a second run in one process starts from the defaults too
  // The folders and files the options name: misuse is told before anything runs.
  if (const std::string why = CheckOptionPaths(options); !why.empty()) {
    Fail(why);
    return 2;
  }
  if (options.logFile && !LogSinks::SetFile(*options.logFile)) {
    Fail("--log " + QuoteForMessage(*options.logFile, 512) + ": " + DescribeFileError(errno));
    return 2;
  }

  // Every file the options name is read and checked before anything is written: a start that
  // is refused leaves the preference store (and the data directory) exactly as it was.
  std::string error;
  if (options.input) {
    timeline_ = Timeline::Load(*options.input, error);
    if (!timeline_) {
      Fail(error);
      return 2;
    }
  }
  const std::filesystem::path assetsPath = options.assets ? std::filesystem::path(*options.assets)
                                                          : AssetStore::DefaultDirectory();
  if (std::error_code ec; options.assets && !std::filesystem::is_directory(assetsPath, ec)) {
    Fail("assets folder \"" + assetsPath.generic_string() + "\" does not exist or is not a folder");
    return 2;
  }
  const std::filesystem::path settingsPath =
      options.settings ? std::filesystem::path(*options.settings) : assetsPath / "settings/build.json";
  {
    std::string text;
    std::string why;
    if (!ReadFileWithLimit(settingsPath, BuildSettings::kMaxFileBytes, text, why)) {
      Fail("build settings \"" + settingsPath.generic_string() + "\": " + why);
      // A file the command line names that is no file is a bad command line.
      return options.settings ? 2 : 1;
    }
    if (!ParseBuildSettings(text, settingsPath, settings_, error)) {
      Fail(error);
      return 1;
    }
  }

  if (const char* raise = std::getenv("TINTRAIL_TEST_RAISE")) {
    testRaise_ = ProcessSignals::ParseTestRaise(raise);
    if (!testRaise_) LogWarning("TINTRAIL_TEST_RAISE: \"<signal> <frame>\" expected, not " + QuoteForMessage(raise, 64));
  }

  Screen::SetSize(options.width, options.height);
  seed_ = options.seed ? *options.seed : std::random_device{}();
  engine_ = std::make_unique<Engine>(EngineOptions{seed_});
  Engine& engine = *engine_;
  RegisterEngineTypes(engine.registry());
  if (hooks.registerTypes) hooks.registerTypes(engine.registry());

  // While the window opens (most of the time to the first frame), a start-up thread reads
  // everything the designers made and checks that the scene asked for is there; only then
  // (so a refused start still changes nothing) does it open the preference store, install
  // the services, load the scene and start its components (the level is assembled then, so
  // the first frame only draws). It also unpacks the fonts. Meanwhile this thread only makes
  // the window and the renderer, which touch no engine state; the start-up thread uses the
  // engine's registry, complete by now. (The browser has no threads: it does the work after
  // the launch screen, at its first callback.)
  assets_ = std::make_unique<AssetStore>(engine.registry(), assetsPath);
  auto startUpWork = [this] {
    const AppOptions& options = options_;
    const GameHooks& hooks = hooks_;
    Engine& engine = *engine_;
    AssetStore& assets = *assets_;
    Font::LoadBuiltIns();
    Log("Assets from " + assets.directory().string());
    if (!assets.Load(assetsError_)) return;
    if (!assets.FindSceneRoots(options.scene)) {
      start_ = StartState::NoScene;
      return;
    }
    Resources::SetStore(&assets);
    engine.SetSceneSource(&assets);
    prefs_.emplace(PreferenceStore::OpenDefault(options.dataDir));
    PlayerPrefs::SetStore(&*prefs_);
    const DataDirectory dataDir = ResolveDataDirectory(options.dataDir);
    if (dataDir.IsUsable()) dataDir_ = dataDir.path;
    // The session's log (with every line since the start) beside the progress, once the
    // start goes on: a refused start leaves the data directory as it was.
    if (dataDir.IsUsable()) {
      std::string why;
      const std::filesystem::path logPath = RotateSessionLogs(dataDir.path / "logs", why);
      if (logPath.empty()) LogWarning("Log: this session's log is not kept: " + why);
      else if (!LogSinks::SetSessionFile(logPath.string()))
        LogWarning("Log: this session's log is not kept: " + logPath.string() + ": " + DescribeFileError(errno));
    }
    // The build settings first, so that they go last.
    services_.owner().Install(std::make_unique<BuildSettings>(settings_), &BuildSettings::SetCurrent);
    OfflineServicesConfig serviceConfig;
    serviceConfig.analyticsFile = dataDir.IsUsable() ? dataDir.path / "analytics.jsonl" : std::filesystem::path();
    serviceConfig.ads.failLoads = options.adsFail;
    // Nobody presses the house ad's close button in a headless or autoplayed run.
    if (options.headless || options.autoplay) serviceConfig.ads.autoCloseSeconds = kHouseAdSecondsUnattended;
    // The player's settings, in effect before the scene starts (no analytics line when off).
    const PlayerSettings playerSettings = PlayerSettings::Load();
    serviceConfig.ads.personalisedAds = playerSettings.personalisedAds;
    services_.owner().InstallOffline(serviceConfig);
    playerSettings.Apply();

    pointer_ = &PointerInput::Of(engine);
    Scheduler::Of(engine);
    EventSystem::Of(engine);
    PreferenceKeeper::Of(engine);  // a checkpoint at every scene load, the store's notice on screen
    render_ = &RenderSystem::Of(engine);
    render_->drawnPoses().SetEnabled(options.smoothMotion);
    render_->AddUiPainter([&engine](DrawList2D& list) { PaintCanvases(engine, list); });
    services_.owner().Attach(engine);
    OfflineAdsPresenter::Attach(engine);  // ads over the game
    render_->AddUiPainter([this](DrawList2D& list) {
      PaintTimedNotices(*engine_, list);
      if (PauseMenu* pause = pause_.Get(); pause && pause->settings().settings().showFrameRate) frameRate_.Paint(list);
    });
    // The pause and the settings screen: the engine's own, above every canvas of the game.
    PauseMenu::Options pauseOptions;
    pauseOptions.canQuit = !kWindowAlways;  // a browser page is closed by the browser
    pauseOptions.resetProgress = hooks.resetProgress;
    pauseOptions.where = [this] {
      if (const OfflineAdsService* ads = services_.owner().offlineAds(); ads && ads->IsInterstitialShowing())
        return PlayPlace::Elsewhere;
      return hooks_.where ? hooks_.where(*engine_) : PlayPlace::Run;
    };
    pause_ = &PauseMenu::Create(engine, std::move(pauseOptions));
    Application::SetSettingsOpener([this] {
      if (PauseMenu* pause = pause_.Get()) pause->OpenSettings();
    });
    if (timeline_) pointer_->AddSource(std::make_unique<TimelineSource>(std::move(*timeline_)));
    if (options.record) pointer_->StartRecording();
    if (!engine.LoadSceneNow(options.scene)) {
      start_ = StartState::NoScene;
      return;
    }
    if (options.autoplay && hooks.makeBot) {
      if (auto bot = hooks.makeBot(engine)) pointer_->AddSource(std::move(bot));
    }
    if (hooks.started) hooks.started(engine);
    engine.StartPending();
    start_ = StartState::Ready;
  };
#if defined(__EMSCRIPTEN__)
  // The page shows nothing until the code returns to the browser: the launch screen goes out
  // first, and the start-up work follows at the first callback (CompleteStart).
  startUpWork_ = startUpWork;
#else
  JoiningThread startUp(startUpWork);
#endif

  // Drawing: a window, or offscreen for a headless screenshot, or nothing. In the browser the
  // window is the page's canvas, there for a headless run too.
  if (!options.headless || kWindowAlways) {
    window_ = Window::Create("Tintrail", options.width, options.height, &error, options.headless);
    if (!window_) {
      Fail(error + " (try --headless)");
      return 1;
    }
  } else if (options.screenshot) {
    offscreen_ = OffscreenContext::Create(options.width, options.height, &error);
    if (!offscreen_) {
      Fail("cannot render the screenshot: " + error);
      return 1;
    }
  }
  if (window_ || offscreen_) {
    // The cache is only read here; it is written once the start is under way.
    renderer_ = GlRenderer::Create(&error, ProgramCachePath(options));
    if (!renderer_) {
      Fail(error);
      return 1;
    }
  }

  // The launch screen: the window shows at once, cleared to a pale sky, while the start-up
  // thread finishes; the game's first frame (the home screen) replaces it. The player sees
  // the window as soon as it opens rather than after the level is built. Its time is logged
  // once the start is known to go on (a refused start prints its one message only).
  if (window_) {
    window_->Show();
    RenderFrame launch;
    launch.width = window_->drawableWidth();
    launch.height = window_->drawableHeight();
    launch.emptyColor = kLaunchColor;
    RenderStats stats;
    renderer_->Draw(launch, stats);
    window_->Swap();
    launchShownMs_ = MillisecondsSinceStart();
    TellPage("launch-frame");
  }

#if defined(__EMSCRIPTEN__)
  return std::nullopt;
#else
  startUp.Join();
  return FinishStart();
#endif
}

#if defined(__EMSCRIPTEN__)
std::optional<int> Session::CompleteStart() {
  if (startUpWork_) std::exchange(startUpWork_, nullptr)();
  return FinishStart();
}
#endif

std::optional<int> Session::FinishStart() {
  const AppOptions& options = options_;
  if (start_ == StartState::AssetsBroken) {
    Fail(assetsError_);
    return 1;
  }
  if (start_ == StartState::NoScene) {
    Fail("there is no scene \"" + options.scene + "\" in " + assets_->directory().string());
    return 2;
  }
  // A headless run draws only the picture it is asked for, after its last frame.
  if (window_ && !options.headless) {
    render_->SetBackend(renderer_.get());
    Log("First frame drawn " + launchShownMs_ + " ms after start");
  }

  if (options.headless && options.runs && !options.frames)
    resultsDueBy_ = static_cast<long long>(*options.runs) * kHeadlessFramesPerResult;
  return std::nullopt;
}

// A comment line that says how to play the recording again: the same seed and size, on the
// simulated clock (a window's frames had their own lengths, which the timeline does not keep).
std::string Session::RecordingHeader() const {
  const std::string size = std::to_string(options_.width) + "x" + std::to_string(options_.height);
  return std::string("# tintrail ") + TINTRAIL_VERSION + ", " + (options_.headless ? "headless" : "in a window") +
         "; play again with: tintrail --headless --seed " + std::to_string(seed_) + " --size " + size +
         " --input FILE\n";
}

// Reads the picture just drawn (before it is swapped to the screen) into a PNG.
bool Session::SaveScreenshot(const std::string& path, std::string& why) {
  const int w = window_ ? window_->drawableWidth() : offscreen_->width();
  const int h = window_ ? window_->drawableHeight() : offscreen_->height();
  return renderer_->SaveScreenshot(path, w, h, &why);
}

void Session::SavePlayerScreenshot() {
  Notices& notices = Notices::Of(*engine_);
  std::string why = "there is no data folder to keep it in";
  std::filesystem::path file;
  if (!dataDir_.empty()) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    file = ScreenshotFolder(dataDir_).NextFile(local, why);
  }
  if (!file.empty() && SaveScreenshot(file.string(), why)) {
    Log("Screenshot saved: " + file.string());
    notices.ShowFor("screenshot", "Screenshot saved");
    return;
  }
  LogWarning("Screenshot not saved: " + why);
  notices.ShowFor("screenshot", "Screenshot not saved");
}

bool Session::Step(std::optional<double> realDt) {
  const AppOptions& options = options_;
  Engine& engine = *engine_;
  const bool lastFrame = options.frames && run_.frames + 1 >= *options.frames;
  double dt = simulated_.frameSeconds();
  // SIGTERM or SIGINT: the same end as closing the window.
  if (const int signal = ProcessSignals::QuitSignal()) {
    Log("Quitting on " + ProcessSignals::Name(signal));
    Finish();
    return true;
  }
  if (window_) {
    const WindowRequests requests = window_->PollEvents(*pointer_, lastDt_);
    if (requests.quit) {
      Finish();
      return true;
    }
    // Between two frames: a pause takes effect at the end of the frame before.
    if (PauseMenu* pause = pause_.Get()) {
      if (requests.togglePause) pause->OnPauseKey();
      // A player who looks away finds the game paused (and still paused on coming back); the
      // bot plays on in the background.
      if (requests.focusLost && !options.autoplay) pause->OnFocusLost();
    }
    screenshotAsked_ = screenshotAsked_ || requests.screenshot;
    if (!options.headless) {
      dt = realDt ? *realDt : pacing_.Next(*window_);
      lastDt_ = dt;
    }
  }
  engine.RunFrame(dt);
  frameRate_.Count(engine.clock().unscaledDeltaTime);
  ++run_.frames;
  if (options.pauseAt && run_.frames == *options.pauseAt) {
    if (PauseMenu* pause = pause_.Get()) pause->OnPauseKey();
  }
  run_.simSeconds += engine.clock().deltaTime;
  if (testRaise_ && run_.frames == testRaise_->frame) std::raise(testRaise_->signal);
  if (window_ && !options.headless) {
    if (screenshotAsked_) {
      screenshotAsked_ = false;
      SavePlayerScreenshot();
    }
    window_->Swap();
    if (!firstDrawn_) {
      firstDrawn_ = true;
      Log("The game's first frame drawn " + MillisecondsSinceStart() + " ms after start");
      TellPage("first-frame");
      // What the first frame does not need waits until it is shown.
      window_->EnableGamepads();
      SavePrograms(*renderer_);
      sound_.emplace();
    }
    if (sound_ && !sound_->opened() && sound_->ready()) sound_->Open();
  }
  if (hooks_.afterFrame) run_.results = hooks_.afterFrame(engine);
  bool over = engine.isQuitting() || lastFrame || (options.runs && run_.results >= *options.runs);
  if (!over && resultsDueBy_ && run_.frames >= *resultsDueBy_) {
    LogWarning("Stopped after " + std::to_string(run_.frames) + " frames with " + std::to_string(run_.results) + " of the " +
        std::to_string(*options.runs) + " results asked for");
    missedResults_ = true;
    over = true;
  }
  if (over) Finish();
  return over;
}

#if defined(__EMSCRIPTEN__)
bool Session::StepFor(double seconds, bool draw) {
  const SteadyClock::time_point until =
      SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
  for (bool first = true;; first = false) {
    if (window_) render_->SetBackend(first && draw ? renderer_.get() : nullptr);
    if (Step()) return true;
    if (SteadyClock::now() >= until) return false;
  }
}
#endif

void Session::Finish() {
  const AppOptions& options = options_;
  Engine& engine = *engine_;
  // The picture of the state the run ended in, whatever ended it: the last frame drawn again
  // (a window's was swapped away; a headless run drew none).
  bool written = true;
  if (options.screenshot && renderer_) {
    render_->SetBackend(renderer_.get());
    render_->DrawNow();
    std::string why;
    written = SaveScreenshot(*options.screenshot, why);
    if (written) Log("Screenshot: " + *options.screenshot);
    else Fail("cannot write the screenshot " + QuoteForMessage(*options.screenshot, 512) + ": " + why);
  }
  if (renderer_) SavePrograms(*renderer_);
  if (options.record && pointer_->recorded()) {
    std::string why;
    if (!WriteFileWhole(*options.record, RecordingHeader() + pointer_->recorded()->ToText(), why)) {
      Fail("cannot write the recording " + QuoteForMessage(*options.record, 512) + ": " + why);
      written = false;
    }
  }
  // The summary reads the game before quitting clears what a quit clears.
  const std::vector<std::string> gameFields = hooks_.summaryFields ? hooks_.summaryFields(engine) : std::vector<std::string>{};
  StateHash state;
  state.AddScene(engine.scene());
  if (hooks_.hashProgress) hooks_.hashProgress(state);
  if (!engine.isQuitting()) engine.Quit();
  PlayerPrefs::Checkpoint();
  AnalyticsService::Get().SendBuffer();
  if (options.summary) std::cout << SummaryJson(run_, SecondsSince(wallStart_), gameFields, state) << std::endl;

  Application::SetSettingsOpener(nullptr);
  render_->SetBackend(nullptr);
  renderer_.reset();
  PlayerPrefs::SetStore(nullptr);
  Resources::SetStore(nullptr);
  exitCode_ = missedResults_ || !written ? 1 : 0;
}

#if defined(__EMSCRIPTEN__)
// How much of each display refresh a headless run in the browser spends on frames, seconds:
// most of a 60 Hz refresh, leaving the page its share. It shows a frame four times a second
// (drawing takes longer than a frame's logic, with the software WebGL of a test machine).
constexpr double kHeadlessSecondsPerRefresh = 0.012;
constexpr double kHeadlessSecondsPerDrawing = 0.25;

// Tells the page that the run is over, with its exit code (`Module.onRunEnded`).
void ReportEndToPage(int exitCode) {
  EM_ASM({ if (Module["onRunEnded"]) Module["onRunEnded"]($0); }, exitCode);
}

// True from the start of a run in the page to its end.
bool pageRunGoing = false;

// The run in the page: stepped from the browser's per-frame callback.
struct PageRun {
  std::unique_ptr<Session> session;
  FrameSchedule schedule;
  double lastDrawing = -1.0;  // seconds
  bool started = false;       // the start-up work is done
};

void EndPageRun(PageRun* page, int exitCode) {
  emscripten_cancel_main_loop();
  delete page;
  pageRunGoing = false;
  ReportEndToPage(exitCode);
}

void StepPageRun(void* data) {
  auto* page = static_cast<PageRun*>(data);
  if (!page->started) {
    // The launch screen is on the page by now; the frames begin at the next callback.
    page->started = true;
    if (const std::optional<int> refused = page->session->CompleteStart()) EndPageRun(page, *refused);
    return;
  }
  bool over = false;
  const double now = emscripten_get_now() / 1000.0;
  if (page->session->headless()) {
    const bool draw = page->lastDrawing < 0 || now - page->lastDrawing >= kHeadlessSecondsPerDrawing;
    if (draw) page->lastDrawing = now;
    over = page->session->StepFor(kHeadlessSecondsPerRefresh, draw);
  } else if (const std::optional<double> length = page->schedule.Refresh(now)) {
    over = page->session->Step(*length);
  }
  if (over) EndPageRun(page, page->session->exitCode());
}
#endif

}  // namespace

int RunApp(const AppOptions& options, const GameHooks& hooks) {
  auto session = std::make_unique<Session>(options, hooks);
  if (const std::optional<int> refused = session->Start()) return *refused;
#if defined(__EMSCRIPTEN__)
  // The browser calls back once a display refresh; this returns at once and the page's
  // callbacks run the frames (no blocking loop: the page would never draw).
  const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
  auto* page = new PageRun{std::move(session), FrameSchedule(fps), -1.0, false};
  pageRunGoing = true;
  emscripten_set_main_loop_arg(StepPageRun, page, 0, false);
  return 0;
#else
  while (!session->Step()) {
  }
  const int code = session->exitCode();
  session.reset();
  // The session's log holds its last lines (the store closing, the services going) too.
  LogSinks::SetSessionFile("");
  return code;
#endif
}

namespace {

int RunCommandLine(const std::vector<std::string>& args, const GameHooks& hooks) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tintrail: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("tintrail %s\n", TINTRAIL_VERSION);
    return 0;
  }
  // The program's own output (the summary) has stdout to itself; the log goes to stderr.
  LogSinks::SetConsoleToStderr(true);
  // The terminal shows our messages about faults; the session's log file gets everything,
  // from this line on.
  LogSinks::SetConsoleLevel(parsed.options.verbose ? LogLevel::Info : LogLevel::Warning);
  LogSinks::BeginBacklog();
  ProcessSignals::Install();
  return RunApp(parsed.options, hooks);
}

}  // namespace

int Main(int argc, char** argv, const GameHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
#if defined(__EMSCRIPTEN__)
  // The page's address holds the options: tintrail.html?headless&autoplay&seed=3&runs=2.
  args = PageQueryArguments(emscripten_run_script_string("location.search"));
  // The console takes whole lines: a line at a time, not a call into the page per character.
  std::setvbuf(stderr, nullptr, _IOLBF, 4096);
  const int exitCode = RunCommandLine(args, hooks);
  // A run under way reports its end from its last frame; anything else ends here.
  if (!pageRunGoing) ReportEndToPage(exitCode);
  return exitCode;
#else
  return RunCommandLine(args, hooks);
#endif
}

}  // namespace platform
