// The shared generator: ranges, determinism per seed, colours and sphere points.

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Random.h"

namespace platform {
namespace {

// The range includes min and excludes max.
struct RangeCase {
  int min, max;
};

class IntegerRange : public ::testing::TestWithParam<RangeCase> {};

// The widest range holds 22 values, so 2000 draws give each about 90 chances to appear. The fixed
// seed makes the outcome the same on each run.
TEST_P(IntegerRange, YieldsEveryValueOfTheHalfOpenRangeAndNothingElse) {
  RandomGenerator g(7);
  const auto [min, max] = GetParam();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = g.Range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LT(v, max);
    seen.insert(v);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), max - min);
}

INSTANTIATE_TEST_SUITE_P(Ranges, IntegerRange,
                         ::testing::Values(RangeCase{0, 1}, RangeCase{0, 2}, RangeCase{0, 3}, RangeCase{-5, 5},
                                           RangeCase{7, 10}, RangeCase{0, 22}));

// An empty range and one whose ends are swapped, 6 to 5, both answer the first argument.
TEST(RandomGenerator, EmptyRangeGivesTheMinimum) {
  RandomGenerator g;
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(6, 5), 6);
}

TEST(RandomGenerator, SameSeedSameSequenceOtherSeedOtherSequence) {
  RandomGenerator a(42), b(42), c(43);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 50; ++i) {
    sa.push_back(a.Range(0, 1000));
    sb.push_back(b.Range(0, 1000));
    sc.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  // Seeding again restarts the sequence after 50 draws, so the next value equals the first one
  // drawn.
  a.Seed(42);
  EXPECT_EQ(a.Range(0, 1000), sa[0]);
}

// Uniform draws put about 100 of the 100000 in each outer thousandth, so both ends are approached
// closely. The upper check allows 1 itself, unlike the integer range.
TEST(RandomGenerator, FloatsIncludeBothEnds) {
  RandomGenerator g(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = g.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(RandomGenerator, ColoursStayInTheirRangesAndPointsInTheSphere) {
  RandomGenerator g(11);
  for (int i = 0; i < 1000; ++i) {
    // Hue is free while saturation is fixed at 0.5 and value at 1. The largest channel then equals
    // the value, and the smallest is value * (1 - saturation) = 0.5.
    const Rgba c = g.ColorHSV(0, 1, 0.5f, 0.5f, 1, 1);
    EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1.0f) << "value 1";
    EXPECT_NEAR(std::min({c.r, c.g, c.b}), 0.5f, 1e-5f) << "saturation 0.5";
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    const Vec3 p = g.InsideUnitSphere();
    EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
  const Rgba red = HSVToRGB(0, 1, 1);
  EXPECT_EQ(red, Rgba(1, 0, 0, 1));
}

// A second generator with the same seed predicts the draw, which shows that the static call went
// through the installed one.
TEST(Random, StaticCallsUseTheInstalledGenerator) {
  RandomGenerator mine(5), copy(5);
  Random::SetShared(&mine);
  EXPECT_EQ(Random::Range(0, 100), copy.Range(0, 100));
  // The shared pointer refers to a local variable, so it must be cleared before that variable goes
  // out of scope. A failed EXPECT does not leave the test, so this line is still reached.
  Random::SetShared(nullptr);
}

}  // namespace
}  // namespace platform
