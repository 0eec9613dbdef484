// The shared helpers.

#include <algorithm>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/util/MyUtils.h"
#include "platform/math/Mathf.h"
#include "platform/math/Text.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using platform::testing::GameFixture;

// Checks the shared helpers one by one: lists of distinct integers, placing and deleting objects,
// reading colours from text, the midpoint of positions and printing a list. Helpers that draw
// random numbers, touch the scene or write to the log run on the engine fixture, which supplies
// the shared generator, the templates and the captured log. The colour and midpoint helpers are
// plain functions of their input and are tested without it. Results that depend on chance are
// drawn over several rounds, so one lucky draw doesn't decide them.
struct UniqueCase {
  // `length` is the end of the range, not a count, and is itself left out: 2 and 5 give 2, 3, 4.
  int start, length;
  bool random;
  std::vector<int> expected;  // sorted contents
};

class UniqueRandomIntTest : public GameFixture, public ::testing::WithParamInterface<UniqueCase> {};

TEST_P(UniqueRandomIntTest, HoldsEachIntegerOfTheHalfOpenRangeOnce) {
  const UniqueCase& c = GetParam();
  for (int round = 0; round < 20; ++round) {
    std::vector<int> list = MyUtils::UniqueRandomInt(c.start, c.length, c.random);
    // Order is checked before the sort below, which would hide a wrong one; a random list promises
    // only its contents.
    if (!c.random) {
      EXPECT_THAT(list, ElementsAreArray(c.expected)) << "ascending when not random";
    }
    std::sort(list.begin(), list.end());
    EXPECT_THAT(list, ElementsAreArray(c.expected));
  }
}

// A start equal to the end or beyond it, such as 6 and 5, gives an empty list whether random or
// not.
INSTANTIATE_TEST_SUITE_P(Ranges, UniqueRandomIntTest,
                         ::testing::Values(UniqueCase{0, 3, false, {0, 1, 2}}, UniqueCase{2, 5, false, {2, 3, 4}},
                                           UniqueCase{5, 5, false, {}}, UniqueCase{5, 5, true, {}},
                                           UniqueCase{6, 5, false, {}}, UniqueCase{6, 5, true, {}},
                                           UniqueCase{0, 1, true, {0}}, UniqueCase{0, 8, true, {0, 1, 2, 3, 4, 5, 6, 7}},
                                           UniqueCase{3, 7, true, {3, 4, 5, 6}}));

TEST_F(GameFixture, UniqueRandomIntOfOneValueDrawsExactlyOnce) {
  // Both generators start from the same seed, so they stay in step only while each has made the
  // same number of draws.
  platform::RandomGenerator probe(1);
  platform::Random::SetShared(&probe);
  platform::RandomGenerator copy(1);
  EXPECT_THAT(MyUtils::UniqueRandomInt(0, 1, true), ElementsAre(0));
  // A range with a single possible value still uses up a draw, so the copy has to make it too
  // before the next numbers are compared.
  copy.Range(0, 1);
  EXPECT_EQ(probe.NextU32(), copy.NextU32()) << "one draw, no more";
  // `probe` is local to this test; without this the shared pointer would outlive it.
  platform::Random::SetShared(&engine().random());
}

TEST_F(GameFixture, UniqueRandomIntShufflesFromTheEnginesGenerator) {
  bool sawOtherOrder = false;
  // Six values have 720 orders, so with a fair shuffle twenty ascending lists in a row are
  // practically impossible.
  for (int i = 0; i < 20; ++i)
    if (MyUtils::UniqueRandomInt(0, 6, true) != std::vector<int>{0, 1, 2, 3, 4, 5}) sawOtherOrder = true;
  EXPECT_TRUE(sawOtherOrder);
}

TEST_F(GameFixture, CreateUtilsPlacesInWorldAndKeepsThePoseUnderTheContainer) {
  platform::GameObject* container = Create("Container");
  // The container is moved and turned so that world and local poses differ. Had (1, 2, 3) been
  // taken as local, the part would stand far from that point and be turned by 120 degrees, not 30.
  container->transform()->SetPosition({0, 0, 50});
  container->transform()->SetEulerAngles({0, 90, 0});
  platform::GameObject* tmpl = templates().CreateGameObject("Part");
  platform::GameObject* made = MyUtils::CreateUtils(tmpl, {1, 2, 3}, container, platform::Euler(0, 30, 0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform()->parent(), container->transform());
  EXPECT_NEAR(platform::Distance(made->transform()->position(), {1, 2, 3}), 0.0f, 1e-4f);
  EXPECT_LT(platform::Angle(made->transform()->rotation(), platform::Euler(0, 30, 0)), 0.01f);
  EXPECT_EQ(MyUtils::CreateUtils(nullptr, {}, container, platform::Identity()), nullptr);
  // The log line names the template, so a missing container can be traced to the part that was to
  // go into it.
  EXPECT_EQ(MyUtils::CreateUtils(tmpl, {}, nullptr, platform::Identity()), nullptr);
  EXPECT_TRUE(log().Contains("CreateUtils: no container for \"Part\""));
}

TEST_F(GameFixture, DeleteChildsDestroysAfterTheCallNotDuringIt) {
  platform::GameObject* container = Create("Container");
  // These references turn false once their object is destroyed, which lets the test tell a pending
  // deletion from a finished one.
  platform::Ref<platform::GameObject> a(Create("A", container->transform()));
  platform::Ref<platform::GameObject> b(Create("B", container->transform()));
  MyUtils::DeleteChilds(Create("Empty"), 0.0f);  // nothing to do
  MyUtils::DeleteChilds(container, 0.0f);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  RunFrames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);

  platform::Ref<platform::GameObject> late(Create("Late", container->transform()));
  // The delay has to run out between frame 20 and frame 35; at sixty frames a second these are
  // about 0.33 and 0.58 seconds.
  MyUtils::DeleteChilds(container, 0.5f);
  RunFrames(20);
  EXPECT_TRUE(late);
  RunFrames(15);
  EXPECT_FALSE(late);
}

struct ColorCase {
  const char* text;
  platform::Rgba expected;
};

class GetColorPrefsTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(GetColorPrefsTest, ReadsUpToFourNumbersOverOpaqueBlack) {
  const platform::Rgba c = MyUtils::GetColorPrefs(GetParam().text);
  EXPECT_NEAR(c.r, GetParam().expected.r, 1e-6f);
  EXPECT_NEAR(c.g, GetParam().expected.g, 1e-6f);
  EXPECT_NEAR(c.b, GetParam().expected.b, 1e-6f);
  EXPECT_NEAR(c.a, GetParam().expected.a, 1e-6f);
}

// Pieces are split at commas and each fills its own channel. One that can't be read leaves only
// that channel at its default: "0.5 0.5" is a single bad piece, so red stays 0 while the three
// ones still land in green, blue and alpha. A "nan" is refused in the same way and alpha stays 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, GetColorPrefsTest,
    ::testing::Values(ColorCase{"RGBA(1.000, 0.500, 0.000, 1.000)", {1, 0.5f, 0, 1}},
                      ColorCase{"RGBA(0.1, 0.2, 0.3, 0.4, 0.9)", {0.1f, 0.2f, 0.3f, 0.4f}},  // extra pieces ignored
                      ColorCase{"RGBA(0.25, 0.5)", {0.25f, 0.5f, 0, 1}},                   // too few: the rest stays
                      ColorCase{"", {0, 0, 0, 1}}, ColorCase{"red", {0, 0, 0, 1}},
                      ColorCase{"RGBA(x, 0.5, 0.5, nan)", {0, 0.5f, 0.5f, 1}},
                      ColorCase{"RGBA(0.5 0.5, 1, 1, 1)", {0, 1, 1, 1}}));

TEST(GetColorPrefs, ReadsTheEnginesTextFormToThreeDecimals) {
  const platform::Rgba original(0.1234f, 0.5678f, 0.9f, 0.25f);
  const platform::Rgba back = MyUtils::GetColorPrefs(platform::FormatRgba(original));
  // The text form rounds to three decimals, so 0.1234 comes back as 0.123 and 0.5678 as 0.568.
  EXPECT_NEAR(back.r, 0.123f, 1e-6f);
  EXPECT_NEAR(back.g, 0.568f, 1e-6f);
  EXPECT_NEAR(back.a, 0.25f, 1e-6f);
}

TEST(GetMidPoint, MeansOfXAndZ) {
  // Height plays no part: x is (0 + 2) / 2 = 1 and z is (0 + 4) / 2 = 2, while 5 and 9 are
  // dropped.
  EXPECT_EQ(MyUtils::GetMidPoint({{0, 5, 0}, {2, 9, 4}}), platform::Vec2(1, 2));
  EXPECT_EQ(MyUtils::GetMidPoint({}), platform::Vec2(0, 0));
}

TEST_F(GameFixture, PrintListWritesTheCountThenEachElement) {
  MyUtils::printList({4, 7});
  EXPECT_THAT(log().lines(), ElementsAre("2 =>", "4.", "7."));
  log().Clear();
  MyUtils::printList({});
  EXPECT_THAT(log().lines(), ElementsAre("0 =>"));
}

}  // namespace
}  // namespace game
