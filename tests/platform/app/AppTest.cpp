// The program loop in-process: when a run ends.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Runs the whole program loop headless on a tiny scene, with a hook called after each frame that
// reports how many results the game has so far. The loop stops at the wanted number of results, at
// a frame limit, or at a built-in cap when neither comes, and the exit code tells the last case
// from the others.
class RunAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's data.
    dir_ = std::filesystem::temp_directory_path() / ("tintrail-app-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    options_.headless = true;
    options_.assets = TINTRAIL_SOURCE_DIR "/tests/fixtures/app/assets";
    options_.scene = "Tiny";
    options_.dataDir = dir_.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  AppOptions options_;
  LogCapture log_;
};

TEST_F(RunAppTest, RunsEndsOnTheFrameThatBringsTheLastResult) {
  options_.runs = 2;
  int frames = 0;
  GameHooks hooks;
  hooks.afterFrame = [&frames](Engine&) {
    ++frames;
    // The returned value is a running total: 1 from frame 5 on, 2 from frame 12.
    return frames >= 12 ? 2 : frames >= 5 ? 1 : 0;
  };
  EXPECT_EQ(RunApp(options_, hooks), 0);
  EXPECT_EQ(frames, 12);
}

TEST_F(RunAppTest, FramesEndARunBeforeItsResults) {
  options_.runs = 1;
  options_.frames = 30;
  int frames = 0;
  GameHooks hooks;
  hooks.afterFrame = [&frames](Engine&) { return ++frames, 0; };
  EXPECT_EQ(RunApp(options_, hooks), 0);
  EXPECT_EQ(frames, 30);
}

TEST_F(RunAppTest, AHeadlessRunWhoseResultsNeverComeStopsWithALogLine) {
  options_.runs = 1;
  int frames = 0;
  GameHooks hooks;
  hooks.afterFrame = [&frames](Engine&) { return ++frames, 0; };
  EXPECT_EQ(RunApp(options_, hooks), 1);
  // 36000 frames over 600 simulated seconds make sixty frames a second.
  EXPECT_EQ(frames, 36000) << "ten simulated minutes a result";
  EXPECT_TRUE(log_.Contains("Stopped after 36000 frames with 0 of the 1 results asked for"));
}

}  // namespace
}  // namespace platform
