// Level assembly from the depth tables, the parts' packages from the resource folders, the
// block count a part gives its jump pad, and the track of the game's own templates.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/flow/GameManager.h"
#include "game/hero/Exit.h"
#include "game/hero/Follow.h"
#include "game/levels/Level.h"
#include "game/levels/PackageGroup.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/track/GroupPixelPath.h"
#include "game/track/JumpIcon.h"
#include "game/track/PixelPath.h"
#include "platform/core/Engine.h"
#include "platform/data/AssetStore.h"
#include "platform/data/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/paths/PathComponent.h"
#include "tests/support/MainSceneFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

// The depth tables and the four chains they make (W welcome, D0 ... D7).
const std::map<std::string, std::set<int>> kTables = {
    {"W", {0}},         {"D0", {1, 2, 3, 4, 5, 6, 7, 20}}, {"D1", {8, 9, 10}}, {"D2", {11, 12, 13}},
    {"D3", {14, 15}},   {"D4", {16, 17, 21}},             {"D5", {18}},       {"D6", {19}},
    {"D7", {2}}};
// Keyed by the number of parts, since the length alone tells the four chains apart. The last five
// slots are the same in each; the longer chains differ in what they put between the welcome part
// and that tail. "D7|D5" is one slot that may be filled from either table.
const std::map<std::size_t, std::vector<std::string>> kChains = {
    {7, {"W", "D0", "D0", "D3", "D0", "D7|D5", "D0"}},
    {8, {"W", "D1", "D2", "D0", "D3", "D0", "D7|D5", "D0"}},
    {9, {"W", "D1", "D4", "D2", "D0", "D3", "D0", "D7|D5", "D0"}},
    {10, {"W", "D1", "D4", "D6", "D2", "D0", "D3", "D0", "D7|D5", "D0"}}};

// The table each position of `indices` was drawn from, or an empty list when the chain
// is not one of the four.
std::vector<std::string> DepthsOf(const std::vector<int>& indices) {
  auto chain = kChains.find(indices.size());
  // An unknown length and an index outside its slot's table both end in an empty list, so callers
  // need only one check. A list that isn't empty has exactly one entry for each index.
  if (chain == kChains.end()) return {};
  std::vector<std::string> depths;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    std::string slot = chain->second[i];
    // D7 holds only 2 and D5 only 18, so the index itself settles which table was used. Any other
    // value is taken as D5 and then fails the table check below.
    if (slot == "D7|D5") slot = indices[i] == 2 ? "D7" : "D5";
    if (!kTables.at(slot).count(indices[i])) return {};
    depths.push_back(slot);
  }
  return depths;
}

// The part index of a created part, from its template's name "PartNN".
int IndexOf(const GameObject& part) { return std::stoi(part.name().substr(4, 2)); }

// ---- Assembly with light part templates built in code. ----

class LevelAssemblyTest : public platform::testing::GameFixture {
 protected:
  void SetUp() override {
    GameObject* controller = Create("MainController");
    mc_ = controller->AddComponent<MainController>();
    // Position i of the list holds the template named after i. IndexOf reads the drawn index back
    // from the name, so the two must stay in step.
    for (int i = 0; i < MainController::kPartCount; ++i) mc_->listParts.emplace_back(MakePart(i));
    // Six blocks of three make 18 colours, more than the ten parts of the longest chain. The order
    // is fixed here, so a part's expected colour can be looked up by its position.
    for (int i = 0; i < 6; ++i)
      for (int c : {2, 0, 1}) mc_->listPartColors.push_back(c);
    mc_->objWater = Create("Water");

    exit_ = templates().CreateGameObject("Exit");
    Exit* e = exit_->AddComponent<Exit>();
    e->exitDot = templates().CreateGameObject("ExitDot", exit_->transform());

    level_ = templates().CreateGameObject("Level01");
    Level* level = level_->AddComponent<Level>();
    level->contParts = templates().CreateGameObject("Parts", level_->transform());
    level->contExit = templates().CreateGameObject("Exit", level_->transform());
    level->prefExit = exit_;
    level->waterY = -6.5f;
  }
  // The pointer is static and would otherwise carry over from one test into the next.
  void TearDown() override { MainController::_mc.Reset(); }

  // Part i: 70 + 3 i long, climbing or falling a little, shifted sideways by i - 10.
  PathPart* MakePart(int i) {
    // Four letters, two digits and the terminator take seven of the eight characters for any index
    // up to 99. The two digits have to start at the fifth character, where IndexOf cuts them out.
    char name[8];
    std::snprintf(name, sizeof name, "Part%02d", i);
    GameObject* root = templates().CreateGameObject(name);
    auto* path = root->AddComponent<platform::PathComponent>();
    // Part 4 ends at (-6, 6, 82) and part 10 at (0, -6, 100). The height repeats every five parts
    // and stays between -6 and 6, while x and z differ for each part, so a part joined to the
    // wrong neighbour's end shows up in the positions.
    const Vec3 end(static_cast<float>(i - 10), static_cast<float>((i % 5) - 2) * 3.0f, 70.0f + 3.0f * static_cast<float>(i));
    path->SetAnchors({Vec3(0.0f), Vec3(0.0f, 0.0f, 20.0f), end});
    auto* part = root->AddComponent<PathPart>();
    part->path = path;
    part->posStart = templates().CreateGameObject("posStart", root->transform())->transform();
    GameObject* posEnd = templates().CreateGameObject("posEnd", root->transform());
    // The end marker gets the same point as the path's last anchor, so the marker and the path
    // agree on where the part ends.
    posEnd->transform()->SetLocalPosition(end);
    part->posEnd = posEnd->transform();
    return part;
  }

  // Callers read the parts right after this returns, without running a frame, so the whole
  // assembly has to happen inside Instantiate. A test that wants a certain chain must therefore
  // seed Random, or change the templates, before calling it.
  Level* Assemble() {
    GameObject* created = platform::Instantiate(*level_, Vec3(0.0f), platform::Quat(1, 0, 0, 0), nullptr);
    return created->GetComponent<Level>();
  }
  // The order of the container's children is taken as the order along the track; the joint and
  // colour checks depend on it.
  static std::vector<PathPart*> PartsOf(const Level& level) {
    std::vector<PathPart*> parts;
    platform::Transform* container = level.contParts->transform();
    for (int i = 0; i < container->childCount(); ++i)
      parts.push_back(container->GetChild(i)->gameObject()->GetComponent<PathPart>());
    return parts;
  }

  MainController* mc_ = nullptr;
  GameObject* level_ = nullptr;
  GameObject* exit_ = nullptr;
};

TEST_F(LevelAssemblyTest, APartChainFromTheDepthTablesJoinedEndToEnd) {
  for (int seed = 1; seed <= 40; ++seed) {
    platform::Random::InitState(static_cast<std::uint64_t>(seed));
    Level* level = Assemble();
    const std::vector<PathPart*> parts = PartsOf(*level);
    // The bounds are asserted, not just expected, because the code below reads the last part,
    // which an empty list doesn't have.
    ASSERT_GE(parts.size(), 7u);
    ASSERT_LE(parts.size(), 10u);
    std::vector<int> indices;
    for (PathPart* p : parts) indices.push_back(IndexOf(*p->gameObject()));
    EXPECT_FALSE(DepthsOf(indices).empty()) << "seed " << seed << ": not a chain of the depth tables";
    // Taken from the template, not from the created level, whose own waterY is the result checked
    // further down.
    float lowest = level_->GetComponent<Level>()->waterY;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Vec3 start = parts[i]->posStart->position();
      const Vec3 expected = i == 0 ? Vec3(0.0f) : parts[i - 1]->posEnd->position();
      EXPECT_LT(glm::distance(start, expected), 0.01f) << "seed " << seed << " part " << i;
      // The colour goes by the place in the chain, not by the part's index: the third part has the
      // third colour of the list whichever template it came from.
      EXPECT_EQ(parts[i]->colorIdPart, mc_->listPartColors[i]);
      EXPECT_GE(parts[i]->GroupID(), 0);
      EXPECT_LE(parts[i]->GroupID(), 5);
      lowest = std::min({lowest, start.y, parts[i]->posEnd->position().y});
    }
    // Group 0 may turn up once at most, and the longest chain must contain it, so with ten parts
    // the upper bound becomes an exact count.
    const int zeros = static_cast<int>(std::count_if(parts.begin(), parts.end(), [](PathPart* p) { return p->GroupID() == 0; }));
    EXPECT_LE(zeros, 1);
    if (parts.size() == 10) {
      EXPECT_EQ(zeros, 1) << "ten parts use the whole group list";
    }
    EXPECT_EQ(level->listPaths.size(), parts.size());
    // The light parts fall by 6 at most, so ten of them reach no lower than -60 and the -80 bound
    // gives the result here. The case where the track's lowest point decides is covered by the
    // test with the inactive part.
    EXPECT_FLOAT_EQ(level->waterY, std::min(lowest - 20.0f, -80.0f));
    EXPECT_FLOAT_EQ(mc_->objWater->transform()->position().y, level->waterY);
    ASSERT_TRUE(level->exit);
    const Vec3 end = parts.back()->posEnd->position();
    EXPECT_LT(glm::distance(level->exit->transform()->position(), end + Vec3(0.0f, 0.1f, 0.0f)), 0.001f);
    EXPECT_NEAR(level->exit->transform()->eulerAngles().x, 90.0f, 0.01f);
    platform::Destroy(level->gameObject());
    RunFrames(1);
  }
}

// The single chains are checked above; this test collects the draws over many seeds and compares
// them with the full tables. An entry that can never be drawn fails it, and so does a chain length
// or a group number that never comes up.
TEST_F(LevelAssemblyTest, FiveHundredAssembliesDrawEveryEntryOfEveryTable) {
  std::map<std::string, std::set<int>> seen;
  std::set<std::size_t> lengths;
  std::set<int> groups;
  for (int seed = 1; seed <= 500; ++seed) {
    platform::Random::InitState(static_cast<std::uint64_t>(seed) * 7919u);
    Level* level = Assemble();
    std::vector<int> indices;
    for (PathPart* p : PartsOf(*level)) {
      indices.push_back(IndexOf(*p->gameObject()));
      groups.insert(p->GroupID());
    }
    const std::vector<std::string> depths = DepthsOf(indices);
    ASSERT_FALSE(depths.empty()) << "seed " << seed;
    // The list of depths is as long as the list of indices, so one counter serves both. Part 2 is
    // filed under D0 or D7 depending on its slot, not on its number.
    for (std::size_t i = 0; i < depths.size(); ++i) seen[depths[i]].insert(indices[i]);
    lengths.insert(indices.size());
    platform::Destroy(level->gameObject());
    RunFrames(1);
  }
  // The subscript creates an empty set for a table that was never drawn, so the comparison fails
  // with the table's name instead of throwing.
  for (const auto& [table, entries] : kTables) EXPECT_EQ(seen[table], entries) << table;
  EXPECT_EQ(lengths, (std::set<std::size_t>{7, 8, 9, 10}));
  EXPECT_EQ(groups, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(LevelAssemblyTest, AnInactivePartLowersTheWaterButLeavesNoPath) {
  // Part 0 is the only entry of the welcome table, which opens all four chains, so the changed
  // template is in the track whatever the seed draws.
  mc_->listParts[0]->gameObject()->SetActive(false);
  // An end 90 below the start puts the water at -110 or lower. That is under the -80 bound, so the
  // expected height below can leave the bound out.
  mc_->listParts[0]->posEnd->SetLocalPosition(Vec3(0.0f, -90.0f, 70.0f));
  platform::Random::InitState(3);
  Level* level = Assemble();
  const std::vector<PathPart*> parts = PartsOf(*level);
  EXPECT_EQ(level->listPaths.size(), parts.size() - 1) << "the welcome part is placed but not followed";
  float lowest = 0.0f;
  for (PathPart* p : parts) lowest = std::min({lowest, p->posStart->position().y, p->posEnd->position().y});
  EXPECT_LE(lowest, -90.0f);
  EXPECT_FLOAT_EQ(level->waterY, lowest - 20.0f);
}

TEST_F(LevelAssemblyTest, APartIndexWithoutTemplateBuildsNoTrack) {
  // Ten templates leave the indices 0 to 9. Each chain has a D3 slot, which needs 14 or 15, so a
  // template is missing for any seed and the test doesn't hang on the one chosen.
  mc_->listParts.resize(10);
  platform::Random::InitState(5);
  Level* level = Assemble();
  EXPECT_TRUE(PartsOf(*level).empty());
  EXPECT_FALSE(level->exit);
  bool reported = false;
  // The line is matched by its beginning and by a later phrase, which leaves open what stands
  // between them, such as the rest of the created level's name.
  for (const std::string& line : log().lines())
    reported = reported || (line.find("Level \"Level01") == 0 && line.find("no track is built") != std::string::npos);
  EXPECT_TRUE(reported);
}

// ---- Packages from the resource folders. ----

class PackageTest : public platform::testing::GameFixture {
 protected:
  void SetUp() override {
    store_ = std::make_unique<platform::AssetStore>(
        engine().registry(), std::filesystem::path(TINTRAIL_SOURCE_DIR) / "tests/fixtures/game/levels");
    std::string error;
    ASSERT_TRUE(store_->Load(error)) << error;
    // Resources gets a plain pointer while the fixture keeps the ownership. TearDown therefore
    // clears it before store_ is destroyed, or Resources would be left pointing at a dead store.
    platform::Resources::SetStore(store_.get());
    mc_ = Create("MainController")->AddComponent<MainController>();
    GameObject* package = templates().CreateGameObject("PackageGroup");
    PackageGroup* group = package->AddComponent<PackageGroup>();
    group->contGroup = package;
    mc_->listPackages.emplace_back(group);
  }
  void TearDown() override {
    platform::Resources::SetStore(nullptr);
    MainController::_mc.Reset();
  }

  // A live part with a group container, a jump icon and, for `pipe`, a pipe.
  PathPart* MakePart(bool pipe) {
    GameObject* root = Create("Part");
    PathPart* part = root->AddComponent<PathPart>();
    // The family name and the group number together choose the folder: "Test" with number 3 looks
    // in Groups/G_Test/3.
    part->packageGroupName = "Test";
    part->contGroup = Create("Group", root->transform());
    // A place away from the origin, so that a group left at the default position fails the
    // distance check.
    part->contGroup->transform()->SetPosition(Vec3(3.0f, 1.0f, 40.0f));
    GameObject* icon = Create("Icon", root->transform());
    part->jumpItem = icon->AddComponent<JumpIcon>();
    if (pipe) part->contPipe = Create("Pipe", root->transform());
    return part;
  }
  // The pixel groups that the part's package created.
  static std::vector<GameObject*> GroupsOf(PathPart& part) {
    std::vector<GameObject*> groups;
    for (GroupPixelPath* g : part.contGroup->GetComponentsInChildren<GroupPixelPath>()) groups.push_back(g->gameObject());
    return groups;
  }
  // Gives lane k of every group colour k, as a group of three lanes would have them.
  static void ColourLanes(PathPart& part) {
    // The last character of a lane's name is its digit, and subtracting '0' turns it into the
    // colour number. The lanes exist only after SetGroupID, and Start counts by their colours, so
    // this has to be called between the two.
    for (PixelPath* lane : part.contGroup->GetComponentsInChildren<PixelPath>())
      lane->selectColorID = lane->name().back() - '0';
  }

  std::unique_ptr<platform::AssetStore> store_;
  MainController* mc_ = nullptr;
};

TEST_F(PackageTest, AGroupIsPickedFromTheFolderOfItsFamilyAndNumber) {
  std::map<std::string, int> picks;
  for (int seed = 0; seed < 300; ++seed) {
    platform::Random::InitState(static_cast<std::uint64_t>(seed));
    log().Clear();
    PathPart* part = MakePart(false);
    // The colour is set before SetGroupID because that call creates the group, and the group's
    // colour is read right after it with no frame in between.
    part->colorIdPart = 2;
    part->SetGroupID(1);
    const std::vector<GameObject*> groups = GroupsOf(*part);
    ASSERT_EQ(groups.size(), 1u);
    ++picks[groups[0]->name()];
    EXPECT_EQ(groups[0]->GetComponent<GroupPixelPath>()->selectColorGroup(), 2) << "coloured with the part's colour";
    EXPECT_LT(glm::distance(groups[0]->transform()->position(), Vec3(3.0f, 1.0f, 40.0f)), 0.001f)
        << "the group stands on the part's group container";
    EXPECT_TRUE(log().Contains("1 packageID: Test"));
    // Six characters keep "GroupA" and drop whatever follows in the created object's name. The log
    // line must then show the matching position in the folder, 0 for A, 1 for B and 2 for anything
    // else.
    const std::string chosen = groups[0]->name().substr(0, 6);
    const int position = chosen == "GroupA" ? 0 : chosen == "GroupB" ? 1 : 2;
    EXPECT_TRUE(log().Contains("file Test id: 1 len: " + chosen + " ========= " + std::to_string(position)));
    platform::Destroy(part->gameObject());
    RunFrames(1);
  }
  ASSERT_EQ(picks.size(), 3u);
  // An even choice among three templates gives about 100 picks each in 300 seeds. The seeds are
  // fixed, so the counts repeat from run to run, and the margin of 30 only allows for an uneven
  // spread.
  for (const auto& [name, count] : picks) EXPECT_NEAR(count, 100, 30) << name;
}

TEST_F(PackageTest, AMissingOrEmptyFolderLeavesThePartWithoutGroupAndNoBlocksToCount) {
  // Both folder cases must end in the same message and the same zero count, so a caller need not
  // tell them apart.
  for (int group : {3, 4}) {
    log().Clear();
    PathPart* part = MakePart(false);
    part->SetGroupID(group);
    EXPECT_TRUE(GroupsOf(*part).empty());
    EXPECT_TRUE(log().Contains("PackageGroup \"PackageGroup(Clone)\": no pixel-group template in Resources/Groups/G_Test/" +
                               std::to_string(group) + "; the part carries no pixel group"));
    EXPECT_EQ(part->correctCounter(), 0);
  }
}

TEST_F(PackageTest, APartWithoutGroupContainerStoresItsNumberOnly) {
  PathPart* part = MakePart(false);
  part->contGroup.Reset();
  part->SetGroupID(2);
  EXPECT_EQ(part->GroupID(), 2);
  EXPECT_EQ(part->correctCounter(), 0) << "a part without a package counts no blocks";
}

TEST_F(PackageTest, ThePadCountsTheBlocksOfThePartsColour) {
  // The lanes hold 2, 3 and 4 blocks for the colours 0, 1 and 2. As the counts differ, counting
  // the wrong lane can't give the right number by chance.
  for (int colour : {0, 1, 2}) {
    PathPart* part = MakePart(false);
    part->colorIdPart = colour;
    part->SetGroupID(2);
    ColourLanes(*part);
    part->Start();
    EXPECT_EQ(part->jumpItem->colorJump(), colour);
    EXPECT_EQ(part->correctCounter(), 2 + colour) << "lane " << colour << " holds " << 2 + colour << " blocks";
  }
}

TEST_F(PackageTest, APipePartCountsTheColourTheHeroTakesAtItsPad) {
  std::set<int> drawn;
  for (int seed = 0; seed < 40; ++seed) {
    platform::Random::InitState(static_cast<std::uint64_t>(seed));
    PathPart* part = MakePart(true);
    part->colorIdPart = 2;
    part->SetGroupID(2);
    ColourLanes(*part);
    part->Start();
    // Read after Start, which replaces the 2 set above with the colour drawn for the pad. Had the
    // old colour been counted, the result would be 4 each time instead of 2 or 3.
    const int taken = part->colorIdPart;
    drawn.insert(taken);
    EXPECT_EQ(part->jumpItem->colorJump(), taken);
    // The package was coloured with 2, the hero takes the new colour at the pad: the count
    // follows the hero's colour.
    EXPECT_EQ(part->correctCounter(), 2 + taken);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1})) << "a pipe part's jump colour is 0 or 1, never 2";
}

TEST(LevelSequenceData, ASequenceWithoutNormalLevelTemplatesDoesNotLoad) {
  platform::Registry registry;
  game::Register(registry);
  platform::AssetStore store(registry, std::filesystem::path(TINTRAIL_SOURCE_DIR) / "tests/fixtures/game/nolevels");
  std::string error;
  // Loading has to fail as a whole, and the message has to lead to the spot: the scene file, the
  // component and the field are each looked for separately.
  EXPECT_FALSE(store.Load(error));
  EXPECT_NE(error.find("scenes/Main.json"), std::string::npos) << error;
  EXPECT_NE(error.find("LevelGenerate"), std::string::npos) << error;
  EXPECT_NE(error.find("field \"levelNormal\": holds no level template"), std::string::npos) << error;
}

// ---- The game's own part templates. ----

class GameTrackTest : public platform::testing::MainSceneFixture {};

TEST_F(GameTrackTest, TheGamesPartsMakeAContinuousTrackWithAnExit) {
  for (int seed = 1; seed <= 6; ++seed) {
    // The seed is set before the load or the replay, because the level is drawn during either of
    // them.
    platform::Random::InitState(static_cast<std::uint64_t>(seed));
    if (seed == 1) LoadMain();
    else {
      gm().Replay();
      RunFrames(2);
    }
    Level* level = mc().selectLevel.Get();
    ASSERT_NE(level, nullptr);
    platform::Transform* container = level->contParts->transform();
    ASSERT_GE(container->childCount(), 7);
    // Carries the end of one part to the start check of the next; the first part has to start at
    // the origin.
    Vec3 previous(0.0f);
    for (int i = 0; i < container->childCount(); ++i) {
      PathPart* part = container->GetChild(i)->gameObject()->GetComponent<PathPart>();
      ASSERT_NE(part, nullptr);
      const platform::VertexPath& path = part->path->path();
      EXPECT_LT(glm::distance(part->posStart->position(), previous), 0.01f);
      // The path and the start and end markers are separate data in a part template, so both ends
      // of the path are compared with the markers. The hero would jump at a joint if they
      // disagreed.
      EXPECT_LT(glm::distance(path.GetPointAtDistance(0.0f, platform::EndOfPathInstruction::Stop), previous), 0.01f)
          << part->name() << ": the path leaves the part's start";
      EXPECT_LT(glm::distance(path.GetPointAtDistance(path.length(), platform::EndOfPathInstruction::Stop),
                              part->posEnd->position()),
                0.01f)
          << part->name() << ": the path reaches the part's end";
      // A z component above 0.999 allows about 2.5 degrees off straight ahead. With this at both
      // ends of each part, neighbouring parts meet without a visible kink.
      EXPECT_GT(path.GetDirectionAtDistance(0.0f, platform::EndOfPathInstruction::Stop).z, 0.999f) << part->name();
      EXPECT_GT(path.GetDirectionAtDistance(path.length(), platform::EndOfPathInstruction::Stop).z, 0.999f)
          << part->name();
      EXPECT_GE(path.length(), 70.0f);
      previous = part->posEnd->position();
    }
    // The exit stands at the last part's end; the carrier glides on past its gate to the
    // exit point at the far end of its finish stretch, 76 ahead.
    EXPECT_NEAR(glm::distance(mc().player->posFinish, previous + Vec3(0.0f, 0.1f, 0.0f)), 76.0f, 0.05f);
    // The distance alone would also accept a finish point to the side or behind; this check fixes
    // the direction.
    EXPECT_GT(mc().player->posFinish.z, previous.z + 75.9f) << "straight on along the track";
    EXPECT_LE(level->waterY, -80.0f);
  }
}

}  // namespace
}  // namespace game
