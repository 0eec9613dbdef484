// Frame pacing of the window's loop: the first frame at once, later ones a period apart.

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

}  // namespace
}  // namespace platform
