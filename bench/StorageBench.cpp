// The preference store's cost per call on disk (WAL, synchronous NORMAL, one commit per write)
// and in memory, and the cost of opening an existing store at start-up: one of the game's size,
// one left with its journal by a killed process, and one that holds many keys.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using platform::PreferenceStore;

constexpr int kKeyCount = 10000;

// A fresh directory under the system's temporary directory, removed afterwards.
class BenchDirectory {
 public:
  BenchDirectory() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() /
            ("tintrail-storage-bench-" + std::to_string(::getpid()) + "-" + std::to_string(ticks));
    fs::create_directories(path_);
  }
  ~BenchDirectory() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (int i = 0; i < kKeyCount; ++i) all.push_back("Level" + std::to_string(i) + "Best");
    return all;
  }();
  return keys;
}

void FillKeys(PreferenceStore& store) {
  for (int i = 0; i < kKeyCount; ++i) store.SetInt(Keys()[i], i);
}

// The keys the game itself keeps: progress, the best score, the play order and its position.
void FillGameKeys(PreferenceStore& store) {
  store.SetInt("Score", 120);
  store.SetInt("Coin", 345);
  store.SetInt("BestScore", 900);
  store.SetInt("Level", 17);
  store.SetInt("LevelUp", 0);
  store.SetString("LevelID", "3,1,4,0,2,7,5,6,9,8,12,10,11,14,13");
  store.SetString("LevelType", "0,1,0,2,1,0,2,2,1,0,1,2,0,1,2");
  store.SetInt("SelectIndex", 6);
  store.SetInt("Mixer", 1);
}

void CopyStoreFiles(const fs::path& from, const fs::path& to) {
  for (const char* suffix : {"", "-wal"}) {
    const fs::path source = from / (std::string(PreferenceStore::kFileName) + suffix);
    const fs::path target = to / (std::string(PreferenceStore::kFileName) + suffix);
    std::error_code ec;
    fs::remove(target, ec);
    if (fs::exists(source)) fs::copy_file(source, target);
  }
  std::error_code ec;
  fs::remove(to / (std::string(PreferenceStore::kFileName) + "-shm"), ec);
}

// 10,000 writes of new keys, each its own commit.
void BM_SetIntNewKeysOnDisk(benchmark::State& state) {
  BenchDirectory dir;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  std::size_t i = 0;
  for (auto _ : state) {
    store.SetInt(Keys()[i % Keys().size()], static_cast<int>(i));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntNewKeysOnDisk)->Iterations(kKeyCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 10,000 overwrites of one key (a score saved again and again).
void BM_SetIntSameKeyOnDisk(benchmark::State& state) {
  BenchDirectory dir;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  int value = 0;
  for (auto _ : state) store.SetInt("Score", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntSameKeyOnDisk)->Iterations(kKeyCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reads of present keys from a store holding 10,000.
void BM_GetIntOnDisk(benchmark::State& state) {
  BenchDirectory dir;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  FillKeys(store);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(Keys()[(i * 7919) % Keys().size()]));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntOnDisk)->Iterations(kKeyCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reads of an absent key (the default path).
void BM_GetIntAbsentOnDisk(benchmark::State& state) {
  BenchDirectory dir;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  FillKeys(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("NeverSet", -1));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntAbsentOnDisk)->Iterations(kKeyCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same writes without a file, for comparison.
void BM_SetIntInMemory(benchmark::State& state) {
  PreferenceStore store = PreferenceStore::OpenInMemory();
  std::size_t i = 0;
  for (auto _ : state) {
    store.SetInt(Keys()[i % Keys().size()], static_cast<int>(i));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntInMemory)->Iterations(kKeyCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Opening the store of a player at start-up: the game's handful of keys, closed cleanly (no
// journal left beside it).
void BM_OpenGameStore(benchmark::State& state) {
  BenchDirectory dir;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    FillGameKeys(store);
  }
  for (auto _ : state) {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    benchmark::DoNotOptimize(store.GetInt("Level"));
  }
}
BENCHMARK(BM_OpenGameStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same store as a killed process leaves it: its last writes are still in the -wal journal,
// which opening applies, checks and folds back in. Each run starts from a copy of those files
// (the copying is not timed).
void BM_OpenGameStoreLeftByAKilledProcess(benchmark::State& state) {
  BenchDirectory saved;
  BenchDirectory dir;
  {
    std::optional<PreferenceStore> store = PreferenceStore::Open(saved.path());
    FillGameKeys(*store);
    // Copied while the store is open: the journal still holds every write, as after a kill.
    CopyStoreFiles(saved.path(), dir.path());
  }
  const fs::path leftBehind = dir.path() / "left-behind";
  fs::create_directories(leftBehind);
  CopyStoreFiles(dir.path(), leftBehind);
  if (!fs::exists(leftBehind / (std::string(PreferenceStore::kFileName) + "-wal"))) {
    state.SkipWithError("the open store kept no -wal journal to copy");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    CopyStoreFiles(leftBehind, dir.path());
    state.ResumeTiming();
    PreferenceStore store = PreferenceStore::Open(dir.path());
    benchmark::DoNotOptimize(store.GetInt("Level"));
  }
}
BENCHMARK(BM_OpenGameStoreLeftByAKilledProcess)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Opening a store of 10,000 keys at start-up (header read, integrity check, WAL switch).
void BM_OpenStoreOf10000Keys(benchmark::State& state) {
  BenchDirectory dir;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    FillKeys(store);
  }
  for (auto _ : state) {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    benchmark::DoNotOptimize(store.GetInt(Keys()[0]));
  }
}
BENCHMARK(BM_OpenStoreOf10000Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
