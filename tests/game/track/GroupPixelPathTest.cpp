// Pixel groups: lane colours from the part's colour, widths and sideways places of straight
// rows, curved and multi-row groups, and groups the data may not hold.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/track/GroupPixelPath.h"
#include "platform/data/AssetStore.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using platform::GameObject;
using platform::Vec3;
using testing::TrackFixture;

// Builds a group of lanes in memory, lets it hand out colours, kinds and places, then reads the
// results back from the lanes and their blocks. Most tests call MakeGroup, request a colour and
// run one frame. The request sets lane colours at once, while the blocks appear during the frame,
// so block checks need RunFrames first. Row, Colors and X read the live lanes, so what they return
// depends on when they are called.
class GroupPixelPathTest : public TrackFixture {
 protected:
  // A group whose rows hold lanes of the given designer kinds, each with one straight curve
  // of 10. Lane k of row r starts at x = 100 + 10 k, so any sideways move shows.
  GroupPixelPath* MakeGroup(const std::vector<std::vector<int>>& rows, bool isCurve) {
    GameObject* root = Create("Group");
    GameObject* container = Create("Rows", root->transform());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      GameObject* row = Create("Row" + std::to_string(r), container->transform());
      for (std::size_t k = 0; k < rows[r].size(); ++k) {
        PixelPath* lane = MakeLane("Lane" + std::to_string(k), {10.0f}, row->transform());
        // The 60 in z keeps rows well apart, as a lane's curve is only 10 long. Lane 2 of row 1
        // stands at (120, 0, 60).
        lane->transform()->SetLocalPosition(Vec3(100.0f + 10.0f * static_cast<float>(k), 0.0f, 60.0f * static_cast<float>(r)));
        const platform::TypeInfo* type = engine().registry().Find("PixelPath");
        // The kind is written through the type registry, as loaded data would be. The field takes
        // an untyped pointer, so the lane is first cast to Object and only then to void, to hand
        // over the base's address. The returned text is empty on success and otherwise gives the
        // reason.
        const std::string why =
            type->FindField("_TYPE")->assign(static_cast<void*>(static_cast<platform::Object*>(lane)), platform::FieldValue(rows[r][k]));
        EXPECT_TRUE(why.empty()) << why;
      }
    }
    auto* group = root->AddComponent<GroupPixelPath>();
    group->contRowItems = container;
    group->isCurve = isCurve;
    return group;
  }
  static std::vector<PixelPath*> Row(const GroupPixelPath& group, int r) {
    std::vector<PixelPath*> out;
    const platform::Transform* row = group.contRowItems->transform()->GetChild(r);
    // Lanes come in child order, so index k here is the lane MakeGroup named Lane k.
    for (int k = 0; k < row->childCount(); ++k) out.push_back(row->GetChild(k)->gameObject()->GetComponent<PixelPath>());
    return out;
  }
  // Reads the colour held by each lane, not by its blocks, so it also works before a frame has
  // filled the lanes.
  static std::vector<int> Colors(const std::vector<PixelPath*>& lanes) {
    std::vector<int> out;
    for (const PixelPath* lane : lanes) out.push_back(lane->selectColorID);
    return out;
  }
  static float X(const PixelPath* lane) { return lane->transform()->localPosition().x; }
};

struct PatternCase {
  // Becomes the last part of the test's name, so it must be unique in the table and use only
  // letters, digits and underscores.
  const char* name;
  std::vector<int> kinds;  // designer kinds of the first three lanes
  std::vector<float> x;    // their local x afterwards
};

class StraightLayoutTable : public GroupPixelPathTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(StraightLayoutTable, FirstThreeLanesMoveByTheirPatternOfKinds) {
  const PatternCase& c = GetParam();
  // Several rows: the group keeps the designer kinds and orders the first three lanes only.
  GroupPixelPath* group = MakeGroup({c.kinds, {0}}, false);
  group->SetSelectColorGroup(0);
  RunFrames(1);
  const std::vector<PixelPath*> first = Row(*group, 0);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(X(first[k]), c.x[k]) << k;
    // A layout that moved the lanes by drawing new kinds could still give plausible places, so the
    // kinds are checked too.
    EXPECT_EQ(first[k]->TYPE(), c.kinds[k]);
    // The blocks were made before the move and went along with their lane.
    for (const ItemPixels* b : BlocksOf(*first[k])) EXPECT_NEAR(b->transform()->position().x, c.x[k], 1e-4f);
  }
  // The second row's lane keeps its starting x, which shows that only the first row is laid out.
  EXPECT_FLOAT_EQ(X(Row(*group, 1)[0]), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(
    DesignerKinds, StraightLayoutTable,
    ::testing::Values(PatternCase{"wide_wide_narrow", {1, 1, 0}, {-6.4f, 0.8f, 7.2f}},
                      PatternCase{"wide_narrow_wide", {1, 0, 1}, {-6.4f, 0.0f, 6.4f}},
                      PatternCase{"narrow_wide_wide", {0, 1, 1}, {-7.2f, -0.8f, 6.4f}},
                      PatternCase{"narrow_narrow_wide", {0, 0, 1}, {-6.45f, -0.85f, 5.55f}},
                      PatternCase{"narrow_wide_narrow", {0, 1, 0}, {-6.4f, 0.0f, 6.4f}},
                      PatternCase{"wide_narrow_narrow", {1, 0, 0}, {-5.65f, 0.75f, 6.35f}},
                      PatternCase{"all_narrow_stay", {0, 0, 0}, {100.0f, 110.0f, 120.0f}},
                      PatternCase{"all_wide_stay", {1, 1, 1}, {100.0f, 110.0f, 120.0f}},
                      PatternCase{"other_kinds_stay", {2, 0, 1}, {100.0f, 110.0f, 120.0f}},
                      PatternCase{"broad_kinds_stay", {1, 3, 0}, {100.0f, 110.0f, 120.0f}}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

TEST_F(GroupPixelPathTest, SingleStraightRowOfThreeMixesKindsColoursAndPlaces) {
  // Entry i belongs to entry i of patterns below, so both lists must keep the same order.
  const std::vector<std::vector<float>> places = {{-6.4f, 0.8f, 7.2f},   {-6.4f, 0.0f, 6.4f},  {-7.2f, -0.8f, 6.4f},
                                                  {-6.45f, -0.85f, 5.55f}, {-6.4f, 0.0f, 6.4f}, {-5.65f, 0.75f, 6.35f}};
  const std::vector<std::vector<int>> patterns = {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  std::set<std::vector<int>> seen;
  for (int round = 0; round < 40; ++round) {
    // Kind 3 is none of the expected results, so a lane that kept its designer kind would match no
    // pattern.
    GroupPixelPath* group = MakeGroup({{3, 3, 3}}, false);
    group->SetSelectColorGroup(round % 3);
    RunFrames(1);
    const std::vector<PixelPath*> lanes = Row(*group, 0);
    EXPECT_THAT(Colors(lanes), UnorderedElementsAre(0, 1, 2));
    const std::vector<int> kinds = {lanes[0]->TYPE(), lanes[1]->TYPE(), lanes[2]->TYPE()};
    const auto at = std::find(patterns.begin(), patterns.end(), kinds);
    // Stops the test here, because the index taken from this iterator would otherwise run past the
    // end of places. All narrow or all wide fails too, as neither is in patterns.
    ASSERT_NE(at, patterns.end()) << "kinds " << kinds[0] << kinds[1] << kinds[2];
    seen.insert(kinds);
    const std::vector<float>& x = places[static_cast<std::size_t>(at - patterns.begin())];
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(X(lanes[k]), x[k]);
      // The lane's strip and its blocks have separate widths: 7.2 and 6.0 for a wide lane, 4.0 and
      // 4.8 for a narrow one.
      EXPECT_FLOAT_EQ(lanes[k]->objWidth->transform()->localScale().x, kinds[k] == 1 ? 7.2f : 4.0f);
      for (const ItemPixels* b : BlocksOf(*lanes[k])) {
        EXPECT_FLOAT_EQ(b->objSizeRect->transform()->localScale().x, kinds[k] == 1 ? 6.0f : 4.8f);
        EXPECT_EQ(b->colorID, lanes[k]->selectColorID);
      }
    }
  }
  // Six patterns are possible. If they were equally likely, seeing three or fewer in 40 rounds
  // would have a chance of about 20 * 0.5^40, or 2e-11, so the bound does not make the test flaky.
  EXPECT_GE(seen.size(), 4u);  // the kinds are drawn, not fixed
}

TEST_F(GroupPixelPathTest, RowOfTwoPutsTheRequestedColourLeftAndStaysInPlace) {
  for (int requested = 0; requested < 3; ++requested) {
    GroupPixelPath* group = MakeGroup({{3, 3}}, false);
    // Taken before the request, since the expectation for the right lane rests on the order drawn
    // when the group was made.
    const std::vector<int> drawn = group->listColors;
    group->SetSelectColorGroup(requested);
    RunFrames(1);
    const std::vector<PixelPath*> lanes = Row(*group, 0);
    EXPECT_EQ(lanes[0]->selectColorID, requested);
    // The right lane gets the first drawn colour that was not requested. With 1, 0, 2 drawn, a
    // request for 1 gives 1 and 0, and a request for 2 gives 2 and 1. Looking at two entries is
    // enough because the drawn colours differ.
    const int firstOther = drawn[0] != requested ? drawn[0] : drawn[1];
    EXPECT_EQ(lanes[1]->selectColorID, firstOther);
    for (std::size_t k = 0; k < 2; ++k) {
      // Kind 3 is replaced by narrow or wide here as well, but a row of two is not moved.
      EXPECT_TRUE(lanes[k]->TYPE() == 0 || lanes[k]->TYPE() == 1);
      EXPECT_FLOAT_EQ(X(lanes[k]), 100.0f + 10.0f * static_cast<float>(k));
    }
  }
}

TEST_F(GroupPixelPathTest, RowOfOneTakesTheRequestedColour) {
  GroupPixelPath* group = MakeGroup({{0}}, false);
  group->SetSelectColorGroup(2);
  RunFrames(1);
  EXPECT_EQ(Row(*group, 0)[0]->selectColorID, 2);
  // The block has the colour too, so the request reached the lane before it was filled.
  EXPECT_EQ(BlocksOf(*Row(*group, 0)[0]).front()->colorID, 2);
}

TEST_F(GroupPixelPathTest, CurvedGroupKeepsDesignerWidthsAndPlaces) {
  GroupPixelPath* group = MakeGroup({{1, 0, 2}}, true);
  group->SetSelectColorGroup(1);
  RunFrames(1);
  const std::vector<PixelPath*> lanes = Row(*group, 0);
  const int kinds[] = {1, 0, 2};
  // Block widths for kinds 1, 0 and 2, in the order of the lanes above.
  const float widths[] = {6.0f, 4.8f, 3.6f};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(lanes[k]->TYPE(), kinds[k]);
    EXPECT_FLOAT_EQ(X(lanes[k]), 100.0f + 10.0f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(lanes[k]->objWidth->transform()->localScale().x, 1.0f);  // the template's scale
    // A curve of 10 carries six blocks. The check must stop the test on failure, as the next line
    // reads the first block.
    ASSERT_EQ(BlocksOf(*lanes[k]).size(), 6u);
    EXPECT_FLOAT_EQ(BlocksOf(*lanes[k])[0]->objSizeRect->transform()->localScale().x, widths[k]);
  }
  EXPECT_THAT(Colors(lanes), UnorderedElementsAre(0, 1, 2));
}

TEST_F(GroupPixelPathTest, LaterRowsReshuffleTheColoursOfTheFirst) {
  std::set<std::vector<int>> secondRows;
  for (int round = 0; round < 30; ++round) {
    // Rows of 3, 2 and 1 narrow the choice step by step: after 2, 0, 1 the second row may hold 1,
    // 2, and then the third can only be 1 or 2.
    GroupPixelPath* group = MakeGroup({{0, 1, 0}, {0, 0}, {1}}, true);
    group->SetSelectColorGroup(0);
    RunFrames(1);
    const std::vector<int> first = Colors(Row(*group, 0));
    const std::vector<int> second = Colors(Row(*group, 1));
    EXPECT_THAT(first, UnorderedElementsAre(0, 1, 2));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(second[0], second[1]);
    // Two of the three colours, taken from the row before in a new order.
    EXPECT_NE(std::find(first.begin(), first.end(), second[0]), first.end());
    secondRows.insert(second);
    const int third = Row(*group, 2)[0]->selectColorID;
    EXPECT_TRUE(third == second[0] || third == second[1]);
  }
  // Not always the requested colour: a row of three puts it in a random slot.
  EXPECT_GE(secondRows.size(), 4u);
}

TEST_F(GroupPixelPathTest, ColoursAreGivenOnceForTheGroupsLife) {
  GroupPixelPath* group = MakeGroup({{0, 0}}, true);
  group->SetSelectColorGroup(2);
  // No frame is run, because the request colours the lanes immediately. The three calls that
  // follow must all leave this result alone.
  const std::vector<int> before = Colors(Row(*group, 0));
  group->SetSelectColorGroup(0);
  group->changeColor();
  group->changeColorPipe();
  EXPECT_EQ(Colors(Row(*group, 0)), before);
  EXPECT_EQ(before[0], 2);
}

TEST_F(GroupPixelPathTest, GroupWithoutARequestIsColouredByItsFirstFilledCurve) {
  GroupPixelPath* group = MakeGroup({{0, 0}}, true);
  PixelPath* first = Row(*group, 0)[0];
  // A second curve on the first lane: its blocks come after the colouring.
  auto* extra = Create("Curve1", first->contPath->transform())->AddComponent<platform::PathComponent>();
  extra->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, 30.0f));
  extra->SetAnchors({Vec3(0.0f), Vec3(0.0f, 0.0f, 3.0f)});
  const std::vector<int> drawn = group->listColors;
  // Any colour other than the first drawn one will do, so that blocks made before and after the
  // colouring can be told apart. With 2 drawn first this is (2 + 1) % 3 = 0.
  const int before = (drawn[0] + 1) % 3;
  first->selectColorID = before;
  RunFrames(1);
  EXPECT_EQ(first->selectColorID, drawn[0]);
  const std::vector<ItemPixels*> blocks = BlocksOf(*first);
  // Six blocks from the curve of 10 and two from the added curve of 3. The first six keep the
  // colour the lane had when they were made; filling that curve then colours the group, and the
  // last two take the new one.
  ASSERT_EQ(blocks.size(), 6u + 2u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(blocks[i]->colorID, before) << i;
  for (std::size_t i = 6; i < blocks.size(); ++i) EXPECT_EQ(blocks[i]->colorID, drawn[0]) << i;
  // The second lane's very first block has its drawn colour, so the whole group was coloured
  // before this lane filled.
  EXPECT_EQ(BlocksOf(*Row(*group, 0)[1])[0]->colorID, drawn[1]);
}

TEST_F(GroupPixelPathTest, PipeColouringReshufflesEveryRowWithinTheColoursItHas) {
  GroupPixelPath* group = MakeGroup({{0, 0}, {0, 0, 0}}, true);
  // Called directly with no request, and it takes effect without a frame.
  group->changeColorPipe();
  const std::vector<int> first = Colors(Row(*group, 0));
  const std::vector<int> second = Colors(Row(*group, 1));
  EXPECT_NE(first[0], first[1]);
  // The order has only two colours left for the row of three: its third lane keeps its own.
  EXPECT_THAT(std::vector<int>(second.begin(), second.begin() + 2), UnorderedElementsAre(first[0], first[1]));
  EXPECT_EQ(second[2], 0);
}

// ---- Groups in data ----

class GroupDataTest : public GroupPixelPathTest {
 protected:
  GroupDataTest() {
    // Each test in its own process and folder: tests run side by side, and the address of a
    // fixture can be the same in two processes.
    folder = std::filesystem::temp_directory_path() /
             ("tintrail-groups-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates the parent folder as well. Write does not create folders, so this has to come first.
    std::filesystem::create_directories(folder / "templates");
  }
  // Removes the folder with everything the test wrote.
  ~GroupDataTest() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete before a store loads it. The file's name becomes the template's name in
    // error messages.
    std::ofstream(folder / "templates" / (name + ".json")) << text;
  }
  // A group file whose one row holds `lanes` lanes.
  static std::string GroupWithLanes(int lanes) {
    // The text stays open inside the row's list of children; the loop adds the lanes and the
    // return closes all three levels. "#Rows" refers to the child of that name.
    std::string text = R"({ "components": [{ "type": "GroupPixelPath", "contRowItems": "#Rows", "isCurve": false }],
      "children": [{ "name": "Rows", "children": [{ "name": "Row1", "children": [)";
    for (int k = 0; k < lanes; ++k) {
      // The comma goes before each lane except the first, which keeps the list valid for any
      // count, including zero.
      text += std::string(k ? "," : "") + R"({ "name": "Lane)" + std::to_string(k) +
              R"(", "components": [{ "type": "PixelPath" }] })";
    }
    return text + "] }] }] }";
  }
  std::filesystem::path folder;
};

// Three is the largest row allowed. As the next test uses the same text with one more lane, its
// refusal can only come from the count.
TEST_F(GroupDataTest, RowOfThreeLanesLoads) {
  Write("Group3", GroupWithLanes(3));
  platform::AssetStore store(engine().registry(), folder);
  std::string error;
  EXPECT_TRUE(store.Load(error)) << error;
}

TEST_F(GroupDataTest, RowWithMoreLanesThanColoursIsRefusedWhenTheDataLoads) {
  Write("Group4", GroupWithLanes(4));
  platform::AssetStore store(engine().registry(), folder);
  std::string error;
  EXPECT_FALSE(store.Load(error));
  // The message must lead the designer to the spot: file, object, component, field and row, then
  // the count found and the limit.
  EXPECT_THAT(error, HasSubstr("templates/Group4.json: object \"Group4\": component GroupPixelPath: field \"contRowItems\": "
                               "row \"Row1\" holds 4 lanes; a row takes at most 3, one for each colour"));
}

TEST_F(GroupDataTest, LaneWithoutAPixelPathIsRefused) {
  Write("Group", R"({ "components": [{ "type": "GroupPixelPath", "contRowItems": "#Rows" }],
      "children": [{ "name": "Rows", "children": [{ "name": "Row1", "children": [{ "name": "Bare" }] }] }] })");
  platform::AssetStore store(engine().registry(), folder);
  std::string error;
  EXPECT_FALSE(store.Load(error));
  // The lane is named by its path below the rows container, so lanes of the same name in different
  // rows can be told apart.
  EXPECT_THAT(error, HasSubstr("lane \"Row1/Bare\" has no PixelPath"));
}

}  // namespace
}  // namespace game
