// Clamped interpolation, bounded moves and rotation helpers.

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"

namespace platform {
namespace {

struct MoveCase {
  float current, target, maxDelta, expected;
};

class MoveTowardsScalar : public ::testing::TestWithParam<MoveCase> {};

// With 0, 10 and a step of 3 the result is 3; with a step of 30 it is 10, because the last step is
// cut to land on the target.
TEST_P(MoveTowardsScalar, StepsAtMostMaxDeltaAndNeverPastTheTarget) {
  const MoveCase& c = GetParam();
  EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
}

// The cases also cover moving downwards, already being there, and a step that fits exactly. A
// negative step moves away from the target: from 0 towards 10 by -2 gives -2.
INSTANTIATE_TEST_SUITE_P(Cases, MoveTowardsScalar,
                         ::testing::Values(MoveCase{0, 10, 3, 3}, MoveCase{0, 10, 30, 10}, MoveCase{10, 0, 4, 6},
                                           MoveCase{5, 5, 1, 5}, MoveCase{0, 1, 1, 1}, MoveCase{0, 10, -2, -2},
                                           MoveCase{48, 55, 0.7f, 48.7f}));

// The step is measured along the line, not per axis. (3, 4, 0) is 5 away, so a step of 6 arrives
// exactly there and a step of 2.5 goes halfway, to (1.5, 2, 0).
TEST(MoveTowardsVector, StopsAtTheTarget) {
  EXPECT_EQ(MoveTowards(Vec3(0, 0, 0), Vec3(0, 0, 10), 4), Vec3(0, 0, 4));
  EXPECT_EQ(MoveTowards(Vec3(0, 0, 0), Vec3(3, 4, 0), 6), Vec3(3, 4, 0));
  const Vec3 step = MoveTowards(Vec3(0, 0, 0), Vec3(3, 4, 0), 2.5f);
  EXPECT_NEAR(step.x, 1.5f, 1e-5f);
  EXPECT_NEAR(step.y, 2.0f, 1e-5f);
}

struct LerpCase {
  float t, expected;
};

class LerpClamps : public ::testing::TestWithParam<LerpCase> {};

// One table serves the float, vector and colour overloads. The colour runs from 0.1 to 0.2, a
// hundredth of the other range, so its expected value is divided by 100: 12.5 becomes 0.125.
TEST_P(LerpClamps, FactorIsClampedToZeroOne) {
  EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, GetParam().t), GetParam().expected);
  EXPECT_FLOAT_EQ(Lerp(Vec3(10, 0, 0), Vec3(20, 0, 0), GetParam().t).x, GetParam().expected);
  EXPECT_FLOAT_EQ(Lerp(Rgba(0.1f, 0, 0, 1), Rgba(0.2f, 0, 0, 1), GetParam().t).r, GetParam().expected / 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LerpClamps,
                         ::testing::Values(LerpCase{-1, 10}, LerpCase{0, 10}, LerpCase{0.25f, 12.5f}, LerpCase{1, 20},
                                           LerpCase{3, 20}));

// Angle gives the difference in degrees, so the rotations are compared by what they do and not by
// the signs of their components. Factors of 2 and -1 must stop at b and a.
TEST(Slerp, ClampsAndTakesTheShortArc) {
  const Quat a = Euler(0, 0, 0);
  const Quat b = Euler(0, 90, 0);
  EXPECT_LT(Angle(Slerp(a, b, 0.5f), Euler(0, 45, 0)), 0.01f);
  EXPECT_LT(Angle(Slerp(a, b, 2.0f), b), 0.01f);
  EXPECT_LT(Angle(Slerp(a, b, -1.0f), a), 0.01f);
  // -b is the same rotation: still the short way.
  EXPECT_LT(Angle(Slerp(a, -b, 0.5f), Euler(0, 45, 0)), 0.01f);
}

TEST(LookRotation, ForwardAndUp) {
  const Quat q = LookRotation(Vec3(1, 0, 0));
  const Vec3 f = q * Vec3(0, 0, 1);
  const Vec3 u = q * Vec3(0, 1, 0);
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(u.y, 1.0f, 1e-5f);
  // A zero vector has no direction to look in, and the answer is the identity rotation and not one
  // made of NaN.
  EXPECT_LT(Angle(LookRotation(Vec3(0)), Identity()), 1e-4f);
  // Forward parallel to up still gives a valid rotation.
  const Vec3 down = LookRotation(Vec3(0, -1, 0)) * Vec3(0, 0, 1);
  EXPECT_NEAR(down.y, -1.0f, 1e-5f);
}

// Repeat brings -10 to 350, where the standard remainder would keep the sign and give -10.
// DeltaAngle goes the short way over the wrap, so 350 to 10 is +20 and the way back is -20.
TEST(Angles, RepeatAndDeltaAngle) {
  EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
  EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Distance(Vec3(0, 0, 0), Vec3(3, 4, 0)), 5);
}

}  // namespace
}  // namespace platform
