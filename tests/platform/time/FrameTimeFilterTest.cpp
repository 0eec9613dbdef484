// Frame times under vsync: measured times rounded to whole refresh periods, the game's clock
// kept in step with the real one, and a vsync that does not hold frames noticed.

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/time/FrameTimeFilter.h"

namespace platform {
namespace {

constexpr double kPeriod = 1.0 / 60.0;
constexpr int kFrames = 3600;

struct Pattern {
  std::string name;
  // The measured time of frame `i`, from a seeded generator.
  std::function<double(int i, std::mt19937& random)> measured;
  std::set<int> periods;  // the whole periods a frame may run
};

double Jitter(std::mt19937& random, double amount) {
  return std::uniform_real_distribution<double>(-amount, amount)(random);
}

const Pattern kPatterns[] = {
    {"Steady", [](int, std::mt19937&) { return kPeriod; }, {1}},
    // Each measured time on its own 20 % off, as a busy machine's wake-ups are.
    {"JitterOfTwentyPercent", [](int, std::mt19937& r) { return kPeriod * (1.0 + Jitter(r, 0.2)); }, {1}},
    // A late wake-up makes the next frame look short: measured times come in early-late pairs.
    {"LateWakeUps",
     [](int, std::mt19937& r) {
       static double late = 0.0;
       const double before = late;
       late = Jitter(r, 0.2) * kPeriod;
       return kPeriod + late - before;
     },
     {1}},
    // A driver that queues a frame: swaps return at once and then after almost two periods.
    {"QueuedSwaps", [](int i, std::mt19937&) { return kPeriod * (i % 2 ? 1.7 : 0.3); }, {1}},
    // A machine drawing 40 frames a second on a 60 Hz display: one refresh, then two.
    {"FortyFramesASecond", [](int i, std::mt19937& r) { return kPeriod * ((i % 2 ? 2.0 : 1.0) + Jitter(r, 0.05)); },
     {1, 2}},
};

class FrameTimeFilterPatterns : public ::testing::TestWithParam<Pattern> {};

TEST_P(FrameTimeFilterPatterns, RunWholePeriodsAndKeepUpWithTheRealClock) {
  const Pattern& pattern = GetParam();
  std::mt19937 random(7);
  FrameTimeFilter filter(kPeriod);
  double real = 0.0;
  double game = 0.0;
  for (int i = 0; i < kFrames; ++i) {
    const double measured = pattern.measured(i, random);
    const double frame = filter.Next(measured);
    real += measured;
    game += frame;
    const int periods = static_cast<int>(std::lround(frame / kPeriod));
    ASSERT_NEAR(frame, periods * kPeriod, 1e-12) << "frame " << i;
    ASSERT_TRUE(pattern.periods.contains(periods)) << "frame " << i << " ran " << periods << " periods";
  }
  // Independent jitter wanders the real sum away from whole periods; the game's clock keeps
  // within half a per cent of it over the minute.
  EXPECT_NEAR(game / real, 1.0, 0.005);
  EXPECT_TRUE(filter.framesHeld());
}

INSTANTIATE_TEST_SUITE_P(Measured, FrameTimeFilterPatterns, ::testing::ValuesIn(kPatterns),
                         [](const auto& info) { return info.param.name; });

TEST(FrameTimeFilter, AStallRunsAsManyPeriodsAsItLastedAndPilesNothingUp) {
  FrameTimeFilter filter(kPeriod);
  EXPECT_DOUBLE_EQ(filter.Next(kPeriod), kPeriod);
  EXPECT_NEAR(filter.Next(0.5), 30 * kPeriod, 1e-12);
  EXPECT_DOUBLE_EQ(filter.Next(kPeriod), kPeriod) << "the next frame is one period again";
}

TEST(FrameTimeFilter, BadMeasurementsRunOnePeriod) {
  FrameTimeFilter filter(kPeriod);
  for (double bad : {-1.0, std::nan(""), 0.0}) EXPECT_DOUBLE_EQ(filter.Next(bad), kPeriod) << bad;
  FrameTimeFilter defaulted(-3.0);
  EXPECT_DOUBLE_EQ(defaulted.period(), 1.0 / 60.0);
}

TEST(FrameTimeFilter, SwapsThatReturnAtOnceAreNoticed) {
  FrameTimeFilter filter(kPeriod);
  for (std::size_t i = 0; i + 1 < FrameTimeFilter::kHeldWindow; ++i) filter.Next(0.002);
  EXPECT_TRUE(filter.framesHeld()) << "not before a whole window was measured";
  filter.Next(0.002);
  EXPECT_FALSE(filter.framesHeld());
}

}  // namespace
}  // namespace platform
