// The progress keys: score total, coins, best score, level number and the level-up flag.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/LevelManager.h"
#include "game/flow/ScoreManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::PlayerPrefs;
using platform::testing::GameFixture;

class ProgressTest : public GameFixture {
 protected:
  // Each call makes a new Canvas with a new manager, which takes its total from the store at
  // creation. Values a test depends on must therefore be stored before the call.
  ScoreManager* NewScoreManager() { return Create("Canvas")->AddComponent<ScoreManager>(); }
  LevelManager* NewLevelManager() { return Create("Canvas")->AddComponent<LevelManager>(); }
};

TEST_F(ProgressTest, AFirstStartReadsTheDefaults) {
  ScoreManager* sm = NewScoreManager();
  LevelManager* lm = NewLevelManager();
  EXPECT_EQ(sm->GetScore(), 0);
  EXPECT_EQ(sm->GetCoin(), 0);
  EXPECT_EQ(sm->GetBestScore(), 0);
  EXPECT_FALSE(sm->CheckNewBestScore()) << "score 0 and no best is not a new best";
  // Levels count from 1, unlike the other progress values, which start at 0.
  EXPECT_EQ(lm->GetLevel(), 1);
  EXPECT_FALSE(lm->IsLevelUp());
}

struct KeyCase {
  const char* name;
  // Receives both managers so that one table can cover the operations of either.
  std::function<void(ScoreManager&, LevelManager&)> act;
  const char* key;
  int stored;
};

class ProgressKeys : public ProgressTest, public ::testing::WithParamInterface<KeyCase> {};

// The seeds differ from the results the rows expect, so an operation that writes nothing fails its
// row. LevelUp is not seeded, which is why the LevelUp_false row first sets it to true.
TEST_P(ProgressKeys, EachOperationWritesItsKey) {
  PlayerPrefs::SetInt("Score", 10);
  PlayerPrefs::SetInt("Coin", 4);
  PlayerPrefs::SetInt("BestScore", 12);
  PlayerPrefs::SetInt("Level", 5);
  ScoreManager* sm = NewScoreManager();
  LevelManager* lm = NewLevelManager();
  GetParam().act(*sm, *lm);
  // The fallback of -1 tells a missing key from a stored 0, which ClearScore and LevelUp_false
  // expect.
  EXPECT_EQ(PlayerPrefs::GetInt(GetParam().key, -1), GetParam().stored);
}

// From a total of 10, two added points give 12, while a coin value of 9 replaces the 4 rather than
// making 13. SaveBestScore writes the total of 10 even over a best of 12: it does not compare, so
// a caller has to ask CheckNewBestScore first.
INSTANTIATE_TEST_SUITE_P(
    Operations, ProgressKeys,
    ::testing::Values(
        KeyCase{"UpdateScore_adds", [](ScoreManager& s, LevelManager&) { s.UpdateScore(1); s.UpdateScore(1); }, "Score", 12},
        KeyCase{"UpdateCoin_replaces", [](ScoreManager& s, LevelManager&) { s.UpdateCoin(9); }, "Coin", 9},
        KeyCase{"ClearScore", [](ScoreManager& s, LevelManager&) { s.ClearScore(); }, "Score", 0},
        KeyCase{"SaveBestScore_stores_the_total", [](ScoreManager& s, LevelManager&) { s.SaveBestScore(); }, "BestScore", 10},
        KeyCase{"SaveLevel_twice_advances_by_two", [](ScoreManager&, LevelManager& l) { l.SaveLevel(); l.SaveLevel(); }, "Level", 7},
        KeyCase{"LevelUp_true", [](ScoreManager&, LevelManager& l) { l.LevelUp(true); }, "LevelUp", 1},
        KeyCase{"LevelUp_false", [](ScoreManager&, LevelManager& l) { l.LevelUp(true); l.LevelUp(false); }, "LevelUp", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, ClearScoreKeepsTheInMemoryTotalUntilTheNextCreation) {
  PlayerPrefs::SetInt("Score", 30);
  ScoreManager* sm = NewScoreManager();
  sm->ClearScore();
  // Only the stored value was cleared, so a result screen can still show the total after clearing
  // it.
  EXPECT_EQ(sm->GetScore(), 30);
  EXPECT_EQ(NewScoreManager()->GetScore(), 0);
}

TEST_F(ProgressTest, AnEqualScoreIsNotANewBest) {
  PlayerPrefs::SetInt("Score", 12);
  PlayerPrefs::SetInt("BestScore", 12);
  ScoreManager* sm = NewScoreManager();
  EXPECT_FALSE(sm->CheckNewBestScore());
  // Moves the total from 12 to 13, the smallest score that beats a best of 12.
  sm->UpdateScore(1);
  EXPECT_TRUE(sm->CheckNewBestScore());
}

TEST_F(ProgressTest, AStoredLevelUpOfTwoIsNotSet) {
  // Only a stored 1 counts as set; other non-zero values do not.
  PlayerPrefs::SetInt("LevelUp", 2);
  EXPECT_FALSE(NewLevelManager()->IsLevelUp());
}

TEST_F(ProgressTest, QuittingClearsOnlyTheScore) {
  PlayerPrefs::SetInt("Score", 50);
  PlayerPrefs::SetInt("Coin", 3);
  PlayerPrefs::SetInt("BestScore", 60);
  PlayerPrefs::SetInt("Level", 4);
  PlayerPrefs::SetInt("LevelUp", 1);
  NewScoreManager();
  engine().Quit();
  // The score is written as 0, not removed: a missing key would give -1 here.
  EXPECT_EQ(PlayerPrefs::GetInt("Score", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("BestScore"), 60);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelUp"), 1);
}

}  // namespace
}  // namespace game
