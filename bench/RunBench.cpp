// The whole game as `tintrail --headless --autoplay` plays it, level after level, measured
// frame by frame: the game's own frame time while a level is played (the bot's time taken
// out), the bot's time, the speed against real time, the memory a long session grows by,
// and whole levels drawn offscreen at 540 x 960 with Mesa's CPU renderer. scripts/bench
// reads these figures into docs/BENCH.md.
//
// Each benchmark runs once (one iteration) and reports its spread as counters: mean,
// median, p99 and max of the frames, in microseconds (frames drawn: milliseconds).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using bench::GameRun;
using bench::Spread;

void Report(benchmark::State& state, const std::string& prefix, const Spread& s) {
  state.counters[prefix + "_mean"] = s.mean;
  state.counters[prefix + "_median"] = s.median;
  state.counters[prefix + "_p99"] = s.p99;
  state.counters[prefix + "_max"] = s.max;
}

// A data directory of its own, removed at the end.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& name)
      : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Args: seed, levels. Frames of the levels being played: the game's time (frame minus bot)
// and the bot's; the speed counts every frame of the session, bot included.
void BM_HeadlessPlay(benchmark::State& state) {
  const auto seed = static_cast<std::uint64_t>(state.range(0));
  const int levels = static_cast<int>(state.range(1));
  for (auto _ : state) {
    GameRun run;
    GameRun::Options options;
    options.seed = seed;
    if (const std::string error = run.Start(options); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::vector<double> game, bot;
    double wall = 0.0;
    while (run.results() < levels && run.frames() < 36000LL * levels) {
      const bool playing = run.playing();
      const double micros = run.RunFrame();
      wall += micros;
      if (playing) {
        game.push_back(micros - run.lastBotMicros());
        bot.push_back(run.lastBotMicros());
      }
    }
    Report(state, "game_us", Spread::Of(game));
    Report(state, "bot_us", Spread::Of(bot));
    state.counters["realtime_x"] = static_cast<double>(run.frames()) / 60.0 / (wall * 1e-6);
    state.counters["results"] = run.results();
    state.counters["wins"] = run.wins();
    state.counters["frames"] = static_cast<double>(run.frames());
  }
}
BENCHMARK(BM_HeadlessPlay)->Args({3, 10})->Args({1, 10})->Args({7, 10})->Iterations(1)->Unit(benchmark::kMillisecond);

// Args: seed, levels. Memory of a long session with the store and the analytics file on
// disk as the executable keeps them, read as each level's result comes in. Levels differ in
// size, so the growth is the lowest reading of the last 30 levels against the lowest of
// levels 10 to 39: what the session keeps, not what one level holds.
void BM_LevelMemory(benchmark::State& state) {
  const auto seed = static_cast<std::uint64_t>(state.range(0));
  const int levels = static_cast<int>(state.range(1));
  for (auto _ : state) {
    TempDir dir("tintrail-bench-memory");
    GameRun run;
    GameRun::Options options;
    options.seed = seed;
    options.dataDir = dir.path;
    if (const std::string error = run.Start(options); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    constexpr int kWindow = 30;
    bench::MemoryNow early{1e9, 1e9}, late{1e9, 1e9};
    const auto lower = [](bench::MemoryNow& low, const bench::MemoryNow& now) {
      low.residentMiB = std::min(low.residentMiB, now.residentMiB);
      low.heapMiB = std::min(low.heapMiB, now.heapMiB);
    };
    while (run.results() < levels && run.frames() < 36000LL * levels) {
      const int before = run.results();
      run.RunFrame();
      if (run.results() == before) continue;
      const bench::MemoryNow now = bench::MemoryNow::Read();
      if (run.results() >= 10 && run.results() < 10 + kWindow) lower(early, now);
      if (run.results() > levels - kWindow) lower(late, now);
    }
    state.counters["resident_early_MiB"] = early.residentMiB;
    state.counters["resident_growth_MB"] = (late.residentMiB - early.residentMiB) * 1.048576;
    state.counters["heap_early_MiB"] = early.heapMiB;
    state.counters["heap_growth_MB"] = (late.heapMiB - early.heapMiB) * 1.048576;
    state.counters["results"] = run.results();
    state.counters["wins"] = run.wins();
  }
}
BENCHMARK(BM_LevelMemory)->Args({3, 300})->Args({1, 300})->Args({7, 300})->Args({3, 100})
    ->Iterations(1)->Unit(benchmark::kSecond);

// Arg: seed. One whole level (and the result screen after it) drawn offscreen every frame at
// 540 x 960: every frame's time to its finished pixels, and apart the level's first three
// seconds of play, where most blocks are still standing.
void BM_RenderedLevel(benchmark::State& state) {
  const auto seed = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) {
    GameRun run;
    GameRun::Options options;
    options.seed = seed;
    options.render = true;
    if (const std::string error = run.Start(options); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::vector<double> frames, opening;
    double instances = 0.0;
    int playFrames = 0;
    while (run.results() < 1 && run.frames() < 36000) {
      const bool playing = run.playing();
      const double ms = run.RunFrame() / 1000.0;
      frames.push_back(ms);
      if (playing) {
        if (playFrames < 180) opening.push_back(ms);
        ++playFrames;
        instances += run.renderStats().meshInstances;
      }
    }
    Report(state, "frame_ms", Spread::Of(frames));
    Report(state, "opening_ms", Spread::Of(opening));
    state.counters["instances_mean"] = playFrames ? instances / playFrames : 0.0;
    state.counters["frames"] = static_cast<double>(frames.size());
  }
}
BENCHMARK(BM_RenderedLevel)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
