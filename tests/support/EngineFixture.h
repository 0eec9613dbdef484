#pragma once
// A headless engine for tests: seeded generator, simulated clock of 1/60 s frames, captured
// log, scripted pointer, and helpers to run frames.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/PointerInput.h"
#include "platform/time/Scheduler.h"

namespace platform::testing {

/// Owns one engine for the length of a test.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  EngineFixture();
  ~EngineFixture() override;

  /// Runs `count` frames of `seconds` each.
  void RunFrames(int count, double seconds = kFrame);
  /// Runs frames until `done` holds (checked before each frame); false if it never did within
  /// `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000, double seconds = kFrame);
  /// A new active root object (or child of `parent`) with only a transform.
  GameObject* Create(const std::string& name, Transform* parent = nullptr);

  /// Queues pointer events for the next frame (pixels, origin bottom-left).
  void PointerDown(float x, float y) { pointer().Push({PointerAction::Down, {x, y}}); }
  void PointerMove(float x, float y) { pointer().Push({PointerAction::Move, {x, y}}); }
  void PointerUp(float x, float y) { pointer().Push({PointerAction::Up, {x, y}}); }

  Engine& engine() { return *engine_; }
  Scheduler& scheduler() { return Scheduler::Of(*engine_); }
  PointerInput& pointer() { return PointerInput::Of(*engine_); }
  LogCapture& log() { return *log_; }

 private:
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace platform::testing
