// The progress store during play, as the game uses it: 100 levels played by the autoplay bot
// (headless, the store on disk in a fresh data directory, checkpoints at scene loads and at the
// quit as the program runs them). Reports the time each write took on the frame thread (median,
// 99th and 99.9th percentile, the longest and how many took 1 ms or more), the longest the
// write-ahead log grew, and the time of the checkpoints.
//
// The store itself measures each write (`PreferenceStore::measures`), from the call to its
// return: the commit to the log and, when a write failed before, the retry.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using platform::PreferenceStore;

constexpr int kLevels = 100;

// The write time below which `fraction` of the writes fall, microseconds (the bucket's top).
double Percentile(const PreferenceStore::Measures& m, double fraction) {
  const auto wanted = static_cast<std::uint64_t>(fraction * static_cast<double>(m.writes));
  std::uint64_t seen = 0;
  for (std::size_t us = 0; us < m.writeMicroseconds.size(); ++us) {
    seen += m.writeMicroseconds[us];
    if (seen > wanted) return static_cast<double>(us + 1);
  }
  return m.longestWriteMicroseconds;
}

void BM_ProgressStoreOver100Levels(benchmark::State& state) {
  platform::LogSinks::SetStdout(false);
  for (auto _ : state) {
    const fs::path dir = fs::temp_directory_path() / ("tintrail-progress-bench-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    platform::AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    options.runs = kLevels;
    options.dataDir = dir.string();
    platform::GameHooks hooks = tintrail::MakeGameHooks();
    PreferenceStore::Measures measures;
    std::string file;
    const auto fields = hooks.summaryFields;
    // Read just before the quit, while the store is still the installed one.
    hooks.summaryFields = [&](platform::Engine& engine) {
      measures = platform::PlayerPrefs::Store().measures();
      file = platform::PlayerPrefs::Store().FilePath().string();
      return fields(engine);
    };
    const int code = platform::RunApp(options, hooks);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (code != 0) {
      state.SkipWithError("the run did not end well");
      return;
    }
    if (file.empty()) {
      state.SkipWithError("the store was not on disk");
      return;
    }
    state.counters["levels"] = kLevels;
    state.counters["writes"] = static_cast<double>(measures.writes);
    state.counters["writeP50us"] = Percentile(measures, 0.5);
    state.counters["writeP99us"] = Percentile(measures, 0.99);
    state.counters["writeP999us"] = Percentile(measures, 0.999);
    state.counters["writeMaxUs"] = measures.longestWriteMicroseconds;
    state.counters["writesOver1ms"] = measures.writeMicroseconds.back();
    state.counters["logMaxKB"] = static_cast<double>(measures.largestLogBytes) / 1024.0;
    state.counters["checkpoints"] = static_cast<double>(measures.checkpoints);
    state.counters["checkpointMeanMs"] =
        measures.checkpoints ? measures.checkpointMicroseconds / 1000.0 / static_cast<double>(measures.checkpoints) : 0.0;
    state.counters["checkpointMaxMs"] = measures.longestCheckpointMicroseconds / 1000.0;
  }
}
BENCHMARK(BM_ProgressStoreOver100Levels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
