#pragma once
// The game as `tintrail --headless --autoplay` runs it, in a benchmark's own process: the
// offline services, the game's assets and Main scene, the bot at the pointer, frames of
// 1/60 s. Optionally drawn offscreen every frame. The bot's own time is measured apart.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ResultCounter.h"
#include "platform/render/RenderFrame.h"
#include "platform/services/ServiceOwner.h"
#include "platform/storage/PreferenceStore.h"

namespace platform {
class AssetStore;
class Engine;
class GlRenderer;
class OffscreenContext;
class RenderSystem;
}  // namespace platform

namespace bench {

/// Median, 99th percentile, maximum and mean of a set of samples (microseconds, say).
struct Spread {
  double mean = 0.0, median = 0.0, p99 = 0.0, max = 0.0;
  std::size_t count = 0;
  static Spread Of(std::vector<double> samples);
};

/// Resident memory of this process now and the heap's bytes in use, MiB.
struct MemoryNow {
  double residentMiB = 0.0;
  double heapMiB = 0.0;
  static MemoryNow Read();
};

/// One game, started once. `Start` before anything else; one frame at a time after.
class GameRun {
 public:
  struct Options {
    std::uint64_t seed = 3;
    int width = 540, height = 960;
    bool render = false;  ///< draw every frame offscreen (Mesa) from the first
    /// A data directory for an on-disk store and analytics file as the executable keeps
    /// them; empty: both in memory.
    std::filesystem::path dataDir;
  };

  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// Empty when the game runs, else why not.
  std::string Start(const Options& options);
  /// Runs one frame (and waits for its pixels when drawing); returns its wall time, µs.
  double RunFrame();
  /// The bot's time in the last frame, µs.
  double lastBotMicros() const { return lastBotMicros_; }
  /// True while a level is being played (the game's state is Play).
  bool playing() const;
  /// Level results (wins and losses) reported so far.
  int results() const { return results_.results(); }
  int wins() const { return results_.wins(); }
  /// Frames run so far.
  long long frames() const { return frames_; }
  /// The renderer's figures of the last frame drawn.
  const platform::RenderStats& renderStats() const;
  platform::Engine& engine() { return *engine_; }

 private:
  class TimedBot;

  platform::ServiceOwner::Scope services_;
  std::optional<platform::PreferenceStore> prefs_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::AssetStore> store_;
  std::unique_ptr<platform::OffscreenContext> context_;
  std::unique_ptr<platform::GlRenderer> renderer_;
  platform::RenderSystem* render_ = nullptr;
  tintrail::ResultCounter results_;
  double botMicros_ = 0.0;
  double lastBotMicros_ = 0.0;
  long long frames_ = 0;
};

}  // namespace bench
