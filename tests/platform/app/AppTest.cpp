// The program loop in-process: when a run ends, F12.

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/app/PauseMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Notices.h"

namespace platform {
namespace {

// Calls RunApp inside the test process on a small scene and checks the exit code, the number of
// frames that went by and what the log and the data folder hold afterwards. Each test fills in the
// shared options and passes an afterFrame hook, whose return value is the number of results so
// far. The hook is also where window tests push SDL events and sample the engine, because the
// engine is only in reach while RunApp is running.
class RunAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Clearing it first matters because an id can come round again with an older folder still
    // there.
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
    // Reports 0 results for frames 1 to 4, 1 for frames 5 to 11 and 2 from frame 12. With two runs
    // asked for, stopping at the first result would give 5 frames instead of 12.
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
  // The comma operator counts the frame and then returns 0, so no result ever arrives and only the
  // limit of 30 frames can end the loop.
  hooks.afterFrame = [&frames](Engine&) { return ++frames, 0; };
  EXPECT_EQ(RunApp(options_, hooks), 0);
  EXPECT_EQ(frames, 30);
}

TEST_F(RunAppTest, AHeadlessRunWhoseResultsNeverComeStopsWithALogLine) {
  options_.runs = 1;
  int frames = 0;
  GameHooks hooks;
  hooks.afterFrame = [&frames](Engine&) { return ++frames, 0; };
  // No frame limit is set here, so the loop's own cap has to end it: 10 minutes x 60 seconds x 60
  // frames = 36000. Unlike a limit the caller asked for, this ends with code 1.
  EXPECT_EQ(RunApp(options_, hooks), 1);
  EXPECT_EQ(frames, 36000) << "ten simulated minutes a result";
  EXPECT_TRUE(log_.Contains("Stopped after 36000 frames with 0 of the 1 results asked for"));
}

// Mesa keeps a few allocations past the end of the process: the leak checker looks away
// while a run with a window goes (as in the renderer's tests).
class DriverAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  // Disable and enable must come in pairs, and the destructor sees to that even when a test leaves
  // early through a skip or a failed ASSERT.
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#endif
};

TEST_F(RunAppTest, F12SavesTheFrameIntoTheDataFoldersScreenshotsAndSaysSo) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  [[maybe_unused]] const DriverAllocations driver;
  options_.headless = false;
  options_.frames = 12;
  options_.width = 108;
  options_.height = 192;
  int frames = 0;
  std::string notice;
  GameHooks hooks;
  hooks.afterFrame = [&](Engine& engine) {
    // Testing for exactly 3 sends a single press and leaves frames 4 to 12 for the picture and its
    // notice.
    if (++frames == 3) {
      SDL_Event press{};
      press.type = SDL_KEYDOWN;
      press.key.keysym.sym = SDLK_F12;
      press.key.keysym.scancode = SDL_SCANCODE_F12;
      SDL_PushEvent(&press);
    }
    // The text is copied because it is compared after RunApp has returned; frames without the
    // notice leave the last copy in place.
    if (const Notices* notices = Notices::FindIn(engine))
      if (const std::string* text = notices->Find("screenshot")) notice = *text;
    return 0;
  };
  const int code = RunApp(options_, hooks);
  // Code 1 before any frame means the window was never made, so the test is skipped. Code 1 after
  // a frame has run is a real failure and reaches the ASSERT below.
  if (code == 1 && frames == 0) GTEST_SKIP() << "no window could be made here (SDL's offscreen driver with Mesa's EGL)";
  ASSERT_EQ(code, 0);
  EXPECT_EQ(notice, "Screenshot saved");
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "screenshots")) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u) << "one press, one picture";
  const std::string name = shots[0].filename().string();
  EXPECT_EQ(name.rfind("tintrail-20", 0), 0u) << name;
  // The time in the name varies, so only its length is compared: 9 characters of prefix, 19 of
  // date and time, 4 of extension, 32 in all.
  EXPECT_EQ(name.size(), std::string("tintrail-2027-01-31_18-05-09.png").size()) << name;
  EXPECT_GT(std::filesystem::file_size(shots[0]), 100u);
  EXPECT_TRUE(log_.Contains("Screenshot saved: " + shots[0].string()));
}

TEST_F(RunAppTest, AGamepadsStartPausesAndResumesAsEscDoes) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  [[maybe_unused]] const DriverAllocations driver;
  options_.headless = false;
  options_.frames = 10;
  options_.width = 108;
  options_.height = 192;
  int frames = 0;
  std::vector<bool> paused;
  std::vector<PauseMenu::Phase> phases;
  GameHooks hooks;
  hooks.afterFrame = [&](Engine& engine) {
    // Sampled before the press below is pushed, so index n holds the state after frame n + 1, and
    // index 2 still shows the game as it was before the first press.
    paused.push_back(engine.paused());
    const std::vector<PauseMenu*> menus = engine.FindObjectsOfType<PauseMenu>();
    phases.push_back(menus.size() == 1 ? menus[0]->phase() : PauseMenu::Phase::Playing);
    if (++frames == 3 || frames == 6) {
      SDL_Event press{};
      press.type = SDL_CONTROLLERBUTTONDOWN;
      press.cbutton.button = SDL_CONTROLLER_BUTTON_START;
      SDL_PushEvent(&press);
    }
    return 0;
  };
  const int code = RunApp(options_, hooks);
  if (code == 1 && frames == 0) GTEST_SKIP() << "no window could be made here (SDL's offscreen driver with Mesa's EGL)";
  ASSERT_EQ(code, 0);
  // Stops here on a short run, since the checks below index up to 9.
  ASSERT_EQ(paused.size(), 10u);
  EXPECT_FALSE(paused[2]) << "playing until the press";
  EXPECT_TRUE(paused[3]) << "paused from the frame after it";
  EXPECT_EQ(phases[5], PauseMenu::Phase::Paused);
  EXPECT_EQ(phases[6], PauseMenu::Phase::Countdown) << "the second press resumes through the countdown";
  EXPECT_TRUE(paused[9]) << "time still stands during the countdown";
}

}  // namespace
}  // namespace platform
