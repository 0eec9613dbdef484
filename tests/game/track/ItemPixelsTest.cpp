// Pixel blocks: sizes by lane kind, the cube grid they burst into, cell counts, showing and
// the sideways sway.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;
using testing::TrackFixture;

class ItemPixelsTest : public TrackFixture {
 protected:
  // The cubes a burst made, in creation order.
  static std::vector<Pixel*> CubesOf(const ItemPixels& item) {
    std::vector<Pixel*> out;
    const platform::Transform* t = item.contPixel->transform();
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject()->GetComponent<Pixel>());
    return out;
  }
};

struct GridCase {
  const char* name;
  int type;
  float depth;    // the rectangle's designer depth
  float width;    // the rectangle's width for the kind
  int columns;    // cubes across
  int rows;       // cubes along
  int correctLen; // columns x rows of the fractional sizes, truncated
  int cells;      // truncated rows x truncated columns, stored by corrID
};

class BlockGridTable : public ItemPixelsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(BlockGridTable, KindSetsTheWidthAndTheCubeGrid) {
  const GridCase& c = GetParam();
  block = MakeBlockTemplate(cube, c.depth);
  ItemPixels* item = MakeBlock(Vec3(3.0f, 0.0f, 20.0f), c.type, 1);
  EXPECT_FLOAT_EQ(item->objSizeRect->transform()->localScale().x, c.width);
  EXPECT_FLOAT_EQ(item->objSizeRect->transform()->localScale().z, c.depth);
  EXPECT_EQ(item->correctLen, c.correctLen);
  EXPECT_EQ(item->objSizeRect->GetComponent<SizeRect>()->colorIdSizeRect, 1);

  item->SetCorrID(1);
  EXPECT_EQ(item->corrID(), c.cells);

  item->CreatePixels();
  const std::vector<Pixel*> cubes = CubesOf(*item);
  ASSERT_EQ(static_cast<int>(cubes.size()), c.columns * c.rows);
  // Row by row, column by column, 1.2 apart, the first half a cell in from the corner.
  for (int r = 0; r < c.rows; ++r) {
    for (int col = 0; col < c.columns; ++col) {
      const Pixel* p = cubes[static_cast<std::size_t>(r * c.columns + col)];
      ASSERT_NE(p, nullptr);
      const Vec3 at = p->transform()->position();
      EXPECT_NEAR(at.x, 3.0f - c.width / 2.0f + 0.6f + 1.2f * static_cast<float>(col), 1e-4f);
      EXPECT_NEAR(at.z, 20.0f - c.depth / 2.0f + 0.6f + 1.2f * static_cast<float>(r), 1e-4f);
      EXPECT_NEAR(at.y, 0.0f, 1e-4f);
      EXPECT_EQ(p->matFill(), palette[1].get());
      EXPECT_EQ(p->objBox->GetComponent<platform::MeshRenderer>()->sharedMaterial(), palette[1].get());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BlockGridTable,
    ::testing::Values(GridCase{"narrow", 0, 1.2f, 4.8f, 4, 1, 4, 4}, GridCase{"wide", 1, 1.2f, 6.0f, 5, 1, 5, 5},
                      // 3.6 / 1.2 is just below 3 in single precision: three columns, two whole cells.
                      GridCase{"slim", 2, 1.2f, 3.6f, 3, 1, 2, 2}, GridCase{"broad", 3, 1.2f, 8.0f, 7, 1, 6, 6},
                      GridCase{"unknown_kind_is_narrow", 7, 1.2f, 4.8f, 4, 1, 4, 4},
                      GridCase{"two_rows", 0, 2.4f, 4.8f, 4, 2, 8, 8},
                      GridCase{"part_row", 1, 3.0f, 6.0f, 5, 3, 12, 10}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(ItemPixelsTest, HiddenUntilColouredThenShowsTheMaterial) {
  GameObject* made = platform::Instantiate(*block, Vec3(0.0f), platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto* item = made->GetComponent<ItemPixels>();
  EXPECT_FALSE(made->activeSelf());
  item->colorID = 2;
  item->SetType(0);
  EXPECT_FALSE(made->activeSelf());
  item->SetSetColorMat(palette[2].get());
  EXPECT_TRUE(made->activeInHierarchy());
  EXPECT_EQ(item->setColorMat(), palette[2].get());
  EXPECT_EQ(item->objSizeRect->GetComponent<platform::MeshRenderer>()->sharedMaterial(), palette[2].get());
}

TEST_F(ItemPixelsTest, UnmeasuredBlockIsShownWithoutRecolouringItsRectangle) {
  GameObject* made = platform::Instantiate(*block, Vec3(0.0f), platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto* item = made->GetComponent<ItemPixels>();
  auto* rect = item->objSizeRect->GetComponent<platform::MeshRenderer>();
  rect->SetSharedMaterial(palette[0].get());
  item->SetSetColorMat(palette[1].get());
  EXPECT_TRUE(made->activeInHierarchy());
  EXPECT_EQ(rect->sharedMaterial(), palette[0].get());
}

TEST_F(ItemPixelsTest, CellCountIsStoredOnlyForTheBlocksOwnColour) {
  ItemPixels* item = MakeBlock(Vec3(0.0f), 1, 2);
  item->SetCorrID(0);
  item->SetCorrID(1);
  EXPECT_EQ(item->corrID(), 0);
  item->SetCorrID(2);
  EXPECT_EQ(item->corrID(), 5);
}

TEST_F(ItemPixelsTest, TurnedBlockBurstsIntoCubesAlongItsOwnAxes) {
  // A block standing yawed by 90 degrees (its lane turns to +x): its width now runs along
  // the world z axis, and so do its cubes.
  GameObject* made = platform::Instantiate(*block, Vec3(10.0f, 0.0f, 30.0f), platform::Euler(0.0f, 90.0f, 0.0f));
  auto* item = made->GetComponent<ItemPixels>();
  item->colorID = 0;
  item->SetType(0);
  item->SetSetColorMat(palette[0].get());
  item->CreatePixels();
  const std::vector<Pixel*> cubes = CubesOf(*item);
  ASSERT_EQ(cubes.size(), 4u);
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const Vec3 at = cubes[i]->transform()->position();
    EXPECT_NEAR(at.x, 10.0f, 1e-3f) << i;
    EXPECT_NEAR(std::fabs(at.z - 30.0f), i < 2 ? 1.8f - 1.2f * static_cast<float>(i) : 1.2f * static_cast<float>(i) - 1.8f, 1e-3f) << i;
    EXPECT_LT(platform::Angle(cubes[i]->transform()->rotation(), made->transform()->rotation()), 0.01f) << i;
  }
}

TEST_F(ItemPixelsTest, SwayingBlockGoesRightThenSwingsBetweenItsEnds) {
  ItemPixels* item = MakeBlock(Vec3(2.0f, 0.0f, 0.0f), 0, 0, 1);
  std::vector<float> xs;
  for (int frame = 0; frame < 160; ++frame) {
    RunFrames(1);
    xs.push_back(item->transform()->localPosition().x);
  }
  // 0.18 a frame, whatever the frame time, towards 5.5 to the right; the frame that reaches
  // that end already starts back towards the other end, 11 to the left of it.
  EXPECT_NEAR(xs[0], 2.18f, 1e-4f);
  EXPECT_NEAR(xs[29], 7.4f, 1e-3f);
  EXPECT_NEAR(xs[30], 7.32f, 1e-3f);
  const auto lowest = std::min_element(xs.begin(), xs.end());
  EXPECT_FLOAT_EQ(*lowest, -3.5f);
  EXPECT_NEAR(xs[static_cast<std::size_t>(lowest - xs.begin()) + 1], -3.32f, 1e-3f);
  const float highest = *std::max_element(xs.begin(), xs.end());
  EXPECT_LT(highest, 7.5f);
  EXPECT_GT(highest, 7.3f);
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_LE(std::fabs(xs[i] - xs[i - 1]), 0.18f + 1e-4f) << i;
}

TEST_F(ItemPixelsTest, BlockThatDoesNotSwayNeverMoves) {
  for (const int eventID : {0, 2, 5, -1}) {
    ItemPixels* item = MakeBlock(Vec3(1.0f, 0.0f, 4.0f), 1, 0, eventID);
    RunFrames(40);
    EXPECT_EQ(item->transform()->position(), Vec3(1.0f, 0.0f, 4.0f)) << eventID;
  }
}

}  // namespace
}  // namespace game
