// The preference store's cost per call on disk (WAL, synchronous NORMAL, one commit per write)
// and in memory, and the cost of opening a store that holds many keys.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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
