// Frame pacing of the window's loop: the first frame at once, later ones a period apart.

#include <string>

#include <gtest/gtest.h>

#include "platform/time/FramePacer.h"

namespace platform {
namespace {

TEST(FramePacer, TheFirstFrameIsDueAtOnceAndTheNextOnePeriodLater) {
  FramePacer pacer;
  // At one frame a second a first frame kept in step with a frame before it would wait 1 s.
  const double first = pacer.NextFrame(1);
  EXPECT_LT(first, 0.5);
  // 20 frames a second: the second frame starts 50 ms after the first.
  const double second = pacer.NextFrame(20);
  EXPECT_GE(second, 0.045);
}

TEST(FramePacer, WithoutATargetRateItOnlyMeasures) {
  FramePacer pacer;
  pacer.NextFrame(0);
  EXPECT_LT(pacer.NextFrame(-1), 0.5);
}

struct PacingCase {
  const char* name;
  bool vsyncAvailable;
  int refreshHz;
  int targetFps;
  FramePacing expected;
};

const PacingCase kPacingCases[] = {
    {"SixtyHertzDisplay", true, 60, 60, {true, 1.0 / 60}},
    {"NearlySixtyHertz", true, 59, 60, {true, 1.0 / 59}},
    {"DisplayOfUnknownRate", true, 0, 60, {true, 1.0 / 60}},
    {"FastDisplay", true, 144, 60, {false, 1.0 / 60}},
    {"SlowDisplay", true, 30, 60, {false, 1.0 / 60}},
    {"NoVsync", false, 60, 60, {false, 1.0 / 60}},
    {"NoTargetWithVsync", true, 144, -1, {true, 1.0 / 144}},
    {"NoTargetNoVsync", false, 0, -1, {false, 1.0 / 60}},
};

class FramePacingChoice : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacingChoice, VsyncWhereTheDisplayRunsAtTheTargetTheClockElsewhere) {
  const PacingCase& c = GetParam();
  const FramePacing pacing = ChooseFramePacing(c.vsyncAvailable, c.refreshHz, c.targetFps);
  EXPECT_EQ(pacing.vsync, c.expected.vsync);
  EXPECT_DOUBLE_EQ(pacing.period, c.expected.period);
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePacingChoice, ::testing::ValuesIn(kPacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramePacer, APacedFirstFrameRunsOnePeriod) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.NextFrame(FramePacing{false, 0.02}), 0.02);
}

}  // namespace
}  // namespace platform
