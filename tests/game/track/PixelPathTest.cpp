// Lanes lined with blocks: count and spacing along curves of known length, widths by lane
// kind, colours and sway settings handed to every block.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using platform::Vec3;
using testing::TrackFixture;

// Each row is run through one straight lane, and the expected numbers are independent of each
// other: the count follows from the length alone, while both widths follow from the kind. The
// lane's marker and its blocks need not match in width, since kind 0 gives 4.0 against 4.8 and
// kind 1 gives 7.2 against 6.0.
struct FillCase {
  const char* name;
  float length;     // of the lane's one straight curve
  int type;         // lane kind written by the group
  int blocks;       // ceil(length / 1.8)
  float laneWidth;  // the width marker's x-scale
  float blockWidth; // each block's rectangle x-scale
};

class PixelPathTest : public TrackFixture {};

class LaneFillTable : public TrackFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(LaneFillTable, BlocksEveryOnePointEightInTheLanesWidthAndColour) {
  const FillCase& c = GetParam();
  PixelPath* lane = MakeLane("Lane", {c.length});
  lane->transform()->SetPosition(Vec3(-3.0f, 0.0f, 10.0f));
  lane->selectColorID = 2;
  lane->itemEventID = 4;
  lane->isPier = false;
  // SetTYPE both sizes the marker and fills the lane, so position, colour, sway setting and pier
  // flag have to be set before it. Blocks read these as they are made, and nothing below calls
  // CreatePathItems.
  lane->SetTYPE(c.type);

  EXPECT_FLOAT_EQ(lane->objWidth->transform()->localScale().x, c.laneWidth);
  // The marker's z-scale stays 48 whatever the curve's length; only x depends on the kind.
  EXPECT_FLOAT_EQ(lane->objWidth->transform()->localScale().z, 48.0f);
  EXPECT_FALSE(lane->objWidth->activeSelf());
  const std::vector<ItemPixels*> blocks = BlocksOf(*lane);
  ASSERT_EQ(static_cast<int>(blocks.size()), c.blocks);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const ItemPixels* b = blocks[i];
    ASSERT_NE(b, nullptr);
    const Vec3 at = b->transform()->position();
    EXPECT_NEAR(at.x, -3.0f, 1e-4f) << i;
    // The first block stands on the curve's start and the last one short of its end: a length of
    // 10 gives six blocks, at 0, 1.8, 3.6, 5.4, 7.2 and 9.0 along.
    EXPECT_NEAR(at.z, 10.0f + 1.8f * static_cast<float>(i), 1e-3f) << i;
    EXPECT_FLOAT_EQ(b->objSizeRect->transform()->localScale().x, c.blockWidth) << i;
    EXPECT_EQ(b->colorID, 2);
    EXPECT_EQ(b->eventID, 4);
    EXPECT_FALSE(b->isPiercer);
    EXPECT_EQ(b->Type(), c.type);
    EXPECT_EQ(b->setColorMat(), palette[2].get());
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    EXPECT_EQ(b->transform()->parent(), lane->contItem->transform());
  }
}

// The lengths 1.79 and 1.85 sit on either side of one step, where the count goes from one block to
// two. Kind 9 has to fall back to the widths of kind 0.
INSTANTIATE_TEST_SUITE_P(
    LengthsAndKinds, LaneFillTable,
    ::testing::Values(FillCase{"no_length", 0.0f, 0, 0, 4.0f, 4.8f}, FillCase{"shorter_than_a_step", 1.0f, 1, 1, 7.2f, 6.0f},
                      FillCase{"just_under_a_step", 1.79f, 2, 1, 3.2f, 3.6f},
                      FillCase{"just_over_a_step", 1.85f, 3, 2, 8.0f, 8.0f}, FillCase{"ten", 10.0f, 0, 6, 4.0f, 4.8f},
                      FillCase{"package_stretch", 44.0f, 1, 25, 7.2f, 6.0f}, FillCase{"long", 100.0f, 2, 56, 3.2f, 3.6f},
                      FillCase{"unknown_kind", 5.0f, 9, 3, 4.0f, 4.8f}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(PixelPathTest, EveryCurveOfALaneIsFilledAndTheWidthMarkerKeepsItsScale) {
  PixelPath* lane = MakeLane("Lane", {5.0f, 0.5f, 9.0f});
  lane->selectColorID = 1;
  lane->CreatePathItems();
  EXPECT_EQ(BlocksOf(*lane).size(), 3u + 1u + 5u);
  EXPECT_FLOAT_EQ(lane->objWidth->transform()->localScale().x, 1.0f);
  EXPECT_FALSE(lane->objWidth->activeSelf());
  // The second curve starts 100 further along: its one block stands at its start.
  EXPECT_NEAR(BlocksOf(*lane)[3]->transform()->position().z, 100.0f, 1e-4f);
}

// CreatePathItems appends without clearing what is already there, so a length of 9 yields 5 + 5
// blocks. A caller that wants one set must fill once.
TEST_F(PixelPathTest, FillingTwiceAddsASecondSetOfBlocks) {
  PixelPath* lane = MakeLane("Lane", {9.0f});
  lane->CreatePathItems();
  lane->CreatePathItems();
  EXPECT_EQ(BlocksOf(*lane).size(), 10u);
}

TEST_F(PixelPathTest, BlocksOnACurvedCurveAreOnePointEightApartAlongItAndFaceAlongIt) {
  PixelPath* lane = MakeLane("Lane", {});
  auto* arc = Create("Arc", lane->contPath->transform())->AddComponent<platform::PathComponent>();
  // A quarter circle of radius 20 turning from +z towards +x: about 31.4 long.
  const float r = 20.0f;
  arc->SetAnchors({Vec3(0.0f), Vec3(r * (1.0f - std::cos(0.7853982f)), 0.0f, r * std::sin(0.7853982f)), Vec3(r, 0.0f, r)});
  arc->spacing = 0.1f;
  // The curve through three anchors only approximates the circle, so the expected count comes from
  // its measured length; about 31.4 / 1.8 = 17.4 rounds up to 18.
  const float length = arc->path().length();
  lane->CreatePathItems();
  const std::vector<ItemPixels*> blocks = BlocksOf(*lane);
  ASSERT_EQ(static_cast<int>(blocks.size()), static_cast<int>(std::ceil(length / 1.8f)));
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    const float gap = platform::Distance(blocks[i]->transform()->position(), blocks[i - 1]->transform()->position());
    EXPECT_NEAR(gap, 1.8f, 0.02f) << i;  // a chord of 1.8 along an arc of radius 20
    const float d = 1.8f * static_cast<float>(i);
    EXPECT_LT(platform::Angle(blocks[i]->transform()->rotation(), arc->path().GetRotationAtDistance(d)), 0.1f) << i;
  }
}

// A missing template leaves the lane empty and logs a message naming the field. The log is
// asserted non-empty first because back() needs at least one line.
TEST_F(PixelPathTest, LaneWithoutItsPartsSaysWhatIsMissing) {
  PixelPath* lane = MakeLane("Lane", {9.0f});
  lane->prefItem.Reset();
  lane->CreatePathItems();
  EXPECT_TRUE(BlocksOf(*lane).empty());
  ASSERT_FALSE(log().lines().empty());
  EXPECT_NE(log().lines().back().find("block template (prefItem)"), std::string::npos) << log().lines().back();
}

}  // namespace
}  // namespace game
