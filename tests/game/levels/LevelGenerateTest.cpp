// The persisted play order: first order, restore, reshuffle, damaged texts.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/levels/LevelGenerate.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using platform::PlayerPrefs;
using platform::Ref;
using platform::testing::GameFixture;

// Covers how LevelGenerate builds, stores, restores and reshuffles the order in which level
// templates are played. Make fills a generator with named templates, GetLevelData then either
// restores the order from the LevelID and LevelType preferences or builds and saves one, and Names
// turns the result into readable text. The two stored texts run in parallel: an entry pairs an
// index with a type that says which template list the index belongs to. The log lines are checked
// as well, since they reveal whether an order was saved or merely restored. The last table loads
// faulty data files and compares the error text.
class LevelGenerateTest : public GameFixture {
 protected:
  // A LevelGenerate with `normal` and `bonus` level templates named N0.. and B0...
  LevelGenerate* Make(int normal, int bonus, int stepBonus) {
    auto* lg = Create("Generator")->AddComponent<LevelGenerate>();
    for (int i = 0; i < normal; ++i) lg->levelNormal.emplace_back(Template("N" + std::to_string(i)));
    for (int i = 0; i < bonus; ++i) lg->levelBonus.emplace_back(Template("B" + std::to_string(i)));
    lg->stepBonus = stepBonus;
    return lg;
  }
  platform::GameObject* Template(const std::string& name) {
    // Templates live in the template store rather than the scene, and carry a Level because the
    // generator's lists hold Level references.
    platform::GameObject* t = templates().CreateGameObject(name);
    t->AddComponent<Level>();
    return t;
  }
  // The play order as template names.
  static std::vector<std::string> Names(const LevelGenerate& lg) {
    std::vector<std::string> out;
    for (const Ref<Level>& level : lg.getlistLevelAll) out.push_back(level ? level->name() : "<none>");
    return out;
  }
  void TearDown() override { LevelGenerate::_lg.Reset(); }
};

// With stepBonus 3 a bonus level takes each third position while both kinds last: two normal, one
// bonus. Indices count within their own list, so 0 and 1 occur twice and only the type text tells
// N0 from B0.
TEST_F(LevelGenerateTest, FirstOrderFollowsTheWorkedExample) {
  LevelGenerate* lg = Make(5, 2, 3);
  lg->GetLevelData(false, false);
  EXPECT_THAT(Names(*lg), ElementsAre("N0", "N1", "B0", "N2", "N3", "B1", "N4"));
  EXPECT_THAT(lg->getlistLevelAllIndex, ElementsAre(0, 1, 0, 2, 3, 1, 4));
  EXPECT_EQ(PlayerPrefs::GetString("LevelID"), "0,1,0,2,3,1,4,");
  EXPECT_EQ(PlayerPrefs::GetString("LevelType"), "0,0,1,0,0,1,0,");
  EXPECT_TRUE(log().Contains("save... 0,1,0,2,3,1,4, type 0,0,1,0,0,1,0,"));
  // Building the order also writes the type and index into the templates' own Level components,
  // here 1 and 1 for B1.
  EXPECT_EQ(lg->levelBonus[1]->GetComponent<Level>()->TYPE, 1);
  EXPECT_EQ(lg->levelBonus[1]->GetComponent<Level>()->ID, 1);
}

struct OrderCase {
  const char* name;
  int normal, bonus, stepBonus;
  const char* ids;
  const char* types;
};

// Each row gives the template counts and the two texts expected from a first start with empty
// preferences.
class FirstOrderTable : public LevelGenerateTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FirstOrderTable, StoresTheUnshuffledOrder) {
  const OrderCase& c = GetParam();
  LevelGenerate* lg = Make(c.normal, c.bonus, c.stepBonus);
  lg->GetLevelData(false, false);
  EXPECT_EQ(PlayerPrefs::GetString("LevelID"), c.ids);
  EXPECT_EQ(PlayerPrefs::GetString("LevelType"), c.types);
}

// A bonus needs stepBonus - 1 normal levels before it. Five normals with step 3 make room for two
// bonuses, so the third is dropped; four normals end exactly on a bonus. With step 4 six normals
// give three, a bonus, three, a bonus. Step 2 places no bonus at all, and bonus levels alone make
// no order.
INSTANTIATE_TEST_SUITE_P(
    Orders, FirstOrderTable,
    ::testing::Values(OrderCase{"third_bonus_left_out", 5, 3, 3, "0,1,0,2,3,1,4,", "0,0,1,0,0,1,0,"},
                      OrderCase{"step_two_is_off", 3, 2, 2, "0,1,2,", "0,0,0,"},
                      OrderCase{"no_bonus", 4, 0, 3, "0,1,2,3,", "0,0,0,0,"},
                      OrderCase{"no_normal", 0, 2, 3, "", ""},
                      OrderCase{"bonus_at_the_very_end", 4, 2, 3, "0,1,0,2,3,1,", "0,0,1,0,0,1,"},
                      OrderCase{"step_four", 6, 3, 4, "0,1,2,0,3,4,5,1,", "0,0,0,1,0,0,0,1,"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelGenerateTest, RestoresTheStoredOrderWithoutSaving) {
  LevelGenerate* lg = Make(2, 4, 3);
  // Entry 3 of type 1 is B3 and entry 0 of type 0 is N0. A stored order may name fewer templates
  // than exist: two of six here.
  PlayerPrefs::SetString("LevelID", "3,0,");
  PlayerPrefs::SetString("LevelType", "1,0,");
  log().Clear();
  lg->GetLevelData(false, false);
  EXPECT_THAT(Names(*lg), ElementsAre("B3", "N0"));
  EXPECT_THAT(lg->getlistLevelAllIndex, ElementsAre(3, 0));
  // The exact list of lines proves that no save line was written.
  EXPECT_THAT(log().lines(), ElementsAre("3,0, ++++ 1,0,", "2 >>> total level <<<< "));
}

// The key exists after the first call, yet the second call saves again. The presence of the key
// alone therefore does not count as a stored order; it must hold entries.
TEST_F(LevelGenerateTest, EmptyStoredOrderIsBuiltAgainAtTheNextStart) {
  LevelGenerate* lg = Make(0, 2, 3);
  lg->GetLevelData(false, false);
  EXPECT_TRUE(lg->getlistLevelAll.empty());
  EXPECT_TRUE(PlayerPrefs::HasKey("LevelID"));
  log().Clear();
  lg->GetLevelData(false, false);
  EXPECT_TRUE(log().Contains("save...  type "));
}

TEST_F(LevelGenerateTest, ReshuffleDiscardsTheStoredOrderAndKeepsTheSelectIndex) {
  LevelGenerate* lg = Make(8, 3, 3);
  lg->GetLevelData(false, false);
  // Stores the mixer flag that the reshuffle has to consume. SelectIndex is then set to 5
  // separately, as the value that must survive.
  lg->saveSelectIndex(0, 1);
  PlayerPrefs::SetInt("SelectIndex", 5);
  lg->GetLevelData(true, true);
  EXPECT_FALSE(PlayerPrefs::HasKey("Mixer"));
  EXPECT_EQ(PlayerPrefs::GetInt("SelectIndex"), 5);
  ASSERT_EQ(lg->getlistLevelAll.size(), 11u);
  // Bonus levels stand at positions 2, 5 and 8; every template appears once.
  std::vector<std::string> names = Names(*lg);
  EXPECT_EQ(names[2][0], 'B');
  EXPECT_EQ(names[5][0], 'B');
  EXPECT_EQ(names[8][0], 'B');
  // Sorting destroys the order, so it follows the position checks; afterwards the list shows that
  // no template was lost or doubled.
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("B0", "B1", "B2", "N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7"));
  // The stored texts describe the new order.
  std::string ids;
  for (int i : lg->getlistLevelAllIndex) ids += std::to_string(i) + ",";
  EXPECT_EQ(PlayerPrefs::GetString("LevelID"), ids);
}

TEST_F(LevelGenerateTest, ShufflesDifferFromTheDesignerOrderOverSeveralPasses) {
  LevelGenerate* lg = Make(8, 0, 3);
  bool differs = false;
  // A fair shuffle of eight can return the designer's order, once in 40320 times, so one unchanged
  // pass is not a failure. The loop stops at the first pass that differs.
  for (int i = 0; i < 5 && !differs; ++i) {
    lg->GetLevelData(true, true);
    differs = PlayerPrefs::GetString("LevelID") != "0,1,2,3,4,5,6,7,";
  }
  EXPECT_TRUE(differs);
}

struct DamagedCase {
  const char* name;
  const char* ids;
  const char* types;
};

class DamagedOrderTable : public LevelGenerateTest, public ::testing::WithParamInterface<DamagedCase> {};

// Progress values are set next to the damaged texts to show that the rebuild replaces the order
// and nothing else. The expected order is the one a first start gives for 5 normal, 2 bonus and
// step 3.
TEST_P(DamagedOrderTable, AnOrderThatDoesNotFitIsRebuiltAndProgressKept) {
  PlayerPrefs::SetInt("Level", 7);
  PlayerPrefs::SetInt("Score", 120);
  PlayerPrefs::SetInt("BestScore", 300);
  PlayerPrefs::SetInt("Coin", 42);
  PlayerPrefs::SetString("LevelID", GetParam().ids);
  PlayerPrefs::SetString("LevelType", GetParam().types);
  LevelGenerate* lg = Make(5, 2, 3);
  log().Clear();
  lg->GetLevelData(false, false);
  EXPECT_THAT(Names(*lg), ElementsAre("N0", "N1", "B0", "N2", "N3", "B1", "N4"));
  EXPECT_EQ(PlayerPrefs::GetString("LevelID"), "0,1,0,2,3,1,4,");
  const std::string notice = std::string("stored level order \"") + GetParam().ids + "\" / \"" + GetParam().types +
                             "\" does not fit the level templates, building a new one";
  // Both the notice and the save line must appear, in this sequence and with nothing else, so the
  // damaged texts are quoted before they are overwritten.
  EXPECT_THAT(log().lines(), ElementsAre(notice, "save... 0,1,0,2,3,1,4, type 0,0,1,0,0,1,0,"));
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("Score"), 120);
  EXPECT_EQ(PlayerPrefs::GetInt("BestScore"), 300);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 42);
}

// Indices are checked against the list their type selects: 2 would fit the five normal levels but
// not the two bonus levels. The text format is strict too: the final comma is required, entries
// may not be blank or signed, and 99999999999 exceeds a 32-bit integer. One bad entry rejects the
// whole order.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedOrderTable,
    ::testing::Values(DamagedCase{"index_beyond_normal", "0,9,", "0,0,"}, DamagedCase{"index_beyond_bonus", "0,2,", "0,1,"},
                      DamagedCase{"type_two", "0,1,", "0,2,"}, DamagedCase{"different_lengths", "0,1,2,", "0,0,"},
                      DamagedCase{"letters", "0,a,", "0,0,"}, DamagedCase{"negative", "0,-1,", "0,0,"},
                      DamagedCase{"no_final_comma", "0,1", "0,0"}, DamagedCase{"empty_entry", "0,,", "0,0,"},
                      DamagedCase{"type_text_missing", "0,1,", ""}, DamagedCase{"huge_number", "99999999999,", "0,"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelGenerateTest, SelectIndexRoundTripsAndAPositionOutsideTheOrderPlaysTheFirst) {
  LevelGenerate* lg = Make(3, 0, 3);
  LevelReturnData fresh = lg->callSelectIndex();
  EXPECT_EQ(fresh.index, 0);
  EXPECT_EQ(fresh.mixerEventID, 0);
  lg->saveSelectIndex(2, 1);
  EXPECT_EQ(lg->callSelectIndex().index, 2);
  EXPECT_EQ(lg->callSelectIndex().mixerEventID, 1);
  // PlayableIndex compares with the size of the play order, so the order must be built first. With
  // three levels 0 to 2 pass through, while 3 and -4 fall back to 0.
  lg->GetLevelData(false, false);
  EXPECT_EQ(lg->PlayableIndex(2), 2);
  EXPECT_EQ(lg->PlayableIndex(3), 0);
  EXPECT_EQ(lg->PlayableIndex(-4), 0);
  EXPECT_TRUE(log().Contains("stored level position 3 is outside the play order of 3 levels, playing position 0"));
}

TEST_F(LevelGenerateTest, ASecondInstanceDestroysItsOwnObject) {
  LevelGenerate* first = Make(1, 0, 3);
  // A Ref turns false once its object is destroyed, which makes the check after the frame
  // possible; a plain pointer would dangle.
  platform::Ref<platform::GameObject> second(Create("Second"));
  second->AddComponent<LevelGenerate>();
  RunFrames(1);
  EXPECT_EQ(LevelGenerate::Instance(), first);
  EXPECT_FALSE(second);
}

// The level components' ranges and checks, as a data file meets them.
struct LevelFault {
  const char* name;
  // Pairs of a path below the asset root and the JSON text stored there.
  std::vector<std::pair<std::string, std::string>> files;
  // The whole message is compared, so rewording an error in the loader means changing it here.
  std::string message;
};

// The smallest valid level template, used as the good neighbour of a faulty one.
const std::pair<std::string, std::string> kLevel{"templates/Levels/Level01.json", R"({ "components": [{ "type": "Level" }] })"};

// A message leads from the file to the object, component and field, and for a list to the element,
// counted from 0. An object without a name in its file goes by the file name, as Plain and Odd do.
const LevelFault kLevelFaults[] = {
    {"TemplateWithoutALevel",
     {kLevel,
      {"templates/Levels/Plain.json", "{}"},
      {"scenes/Main.json",
       R"({ "objects": [{ "name": "LevelGenerate", "components": [{ "type": "LevelGenerate",
            "levelNormal": ["@templates/Levels/Level01", "@templates/Levels/Plain"] }] }] })"}},
     "scenes/Main.json: object \"LevelGenerate\": component LevelGenerate: field \"levelNormal\": element 1: \"Plain\" "
     "has no Level on its root"},
    {"EmptyBonusEntry",
     {{"scenes/Main.json",
       R"({ "objects": [{ "name": "LevelGenerate", "components": [{ "type": "LevelGenerate", "levelBonus": [null] }] }] })"}},
     "scenes/Main.json: object \"LevelGenerate\": component LevelGenerate: field \"levelBonus\": element 0: is empty; "
     "every entry names a level template"},
    {"NegativeStepBonus",
     {{"scenes/Main.json", R"({ "objects": [{ "name": "G", "components": [{ "type": "LevelGenerate", "stepBonus": -1 }] }] })"}},
     "scenes/Main.json: object \"G\": component LevelGenerate: field \"stepBonus\": must be 0..1000, found -1"},
    {"LevelTypeOtherThanNormalOrBonus",
     {{"templates/Levels/Odd.json", R"({ "components": [{ "type": "Level", "TYPE": 2 }] })"}},
     "templates/Levels/Odd.json: object \"Odd\": component Level: field \"TYPE\": must be 0..1, found 2"},
    {"NegativeLevelId",
     {{"templates/Levels/Odd.json", R"({ "components": [{ "type": "Level", "ID": -4 }] })"}},
     "templates/Levels/Odd.json: object \"Odd\": component Level: field \"ID\": must be 0..9999, found -4"},
};

class LevelFaultTest : public GameFixture, public ::testing::WithParamInterface<LevelFault> {};

TEST_P(LevelFaultTest, TheAssetsDoNotLoad) { EXPECT_EQ(LoadErrorOf(GetParam().files), GetParam().message); }

INSTANTIATE_TEST_SUITE_P(Faults, LevelFaultTest, ::testing::ValuesIn(kLevelFaults),
                         [](const ::testing::TestParamInfo<LevelFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
