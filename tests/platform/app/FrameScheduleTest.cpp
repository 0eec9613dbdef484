// The game's frames on a display of any rate: 60 a second where the display is faster, one
// at every refresh where it is slower.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/app/FrameSchedule.h"

namespace platform {
namespace {

struct Display {
  const char* name;
  double hz;
  double jitterSeconds;  // each refresh comes up to this much early or late
  double framesPerSecond;  // expected, within half a frame a second
  double longestFrame;     // seconds
};

class FrameScheduleTest : public ::testing::TestWithParam<Display> {};

TEST_P(FrameScheduleTest, KeepsTheGamesRate) {
  const Display& d = GetParam();
  FrameSchedule schedule(60);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-d.jitterSeconds, d.jitterSeconds);
  int frames = 0;
  double longest = 0.0;
  double total = 0.0;
  constexpr double kSeconds = 10.0;
  for (int i = 0; i < static_cast<int>(kSeconds * d.hz); ++i) {
    const double now = 100.0 + i / d.hz + (i > 0 ? jitter(random) : 0.0);
    if (const auto length = schedule.Refresh(now)) {
      if (frames > 0) {
        longest = std::max(longest, *length);
        total += *length;
      }
      ++frames;
    }
  }
  EXPECT_NEAR(frames / kSeconds, d.framesPerSecond, 0.5);
  EXPECT_LE(longest, d.longestFrame + 2 * d.jitterSeconds + 1e-9);
  // The frame lengths add up to the time that passed, so the game's clock keeps real time.
  EXPECT_NEAR(total, (static_cast<int>(kSeconds * d.hz) - 1) / d.hz, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameScheduleTest,
                         ::testing::Values(Display{"Hz30", 30, 0, 30, 1.0 / 30}, Display{"Hz50", 50, 0, 50, 1.0 / 50},
                                           Display{"Hz60", 60, 0, 60, 1.0 / 60},
                                           Display{"Hz60Jittery", 60, 0.002, 60, 1.0 / 60},
                                           Display{"Hz75", 75, 0, 60, 2.0 / 75}, Display{"Hz90", 90, 0, 60, 2.0 / 90},
                                           Display{"Hz120", 120, 0, 60, 2.0 / 120},
                                           Display{"Hz120Jittery", 120, 0.001, 60, 2.0 / 120},
                                           Display{"Hz144", 144, 0, 60, 3.0 / 144},
                                           Display{"Hz240", 240, 0, 60, 4.0 / 240}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameSchedule, AfterAStallStartsAfreshInsteadOfRushing) {
  FrameSchedule schedule(60);
  ASSERT_TRUE(schedule.Refresh(0.0));
  ASSERT_TRUE(schedule.Refresh(1.0 / 60));
  // A page hidden for two seconds: one long frame, then the usual beat at 120 Hz again.
  const auto longFrame = schedule.Refresh(2.0);
  ASSERT_TRUE(longFrame);
  EXPECT_NEAR(*longFrame, 2.0 - 1.0 / 60, 1e-9);
  int frames = 0;
  for (int i = 1; i <= 120; ++i) frames += schedule.Refresh(2.0 + i / 120.0) ? 1 : 0;
  EXPECT_NEAR(frames, 60, 1);
}

}  // namespace
}  // namespace platform
