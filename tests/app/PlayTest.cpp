// Whole games played by the executable: a recorded hold, the autoplay bot, and the summary
// against the store it leaves.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/storage/PreferenceStore.h"
#include "tests/support/ReadFile.h"

namespace {

using tests::ReadFile;

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tintrail-play-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs tintrail headless on this test's data folder (or its folder `data`) with `args`;
  // the summary on stdout.
  nlohmann::json Run(const std::string& args, const std::string& data = "data") {
    const auto out = dir_ / "stdout.txt";
    const auto err = dir_ / "stderr.txt";
    const std::string command = "'" + std::string(TINTRAIL_EXECUTABLE) + "' --headless --summary --verbose --data-dir '" +
                                (dir_ / data).string() + "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    log_ = ReadFile(err);
    return nlohmann::json::parse(ReadFile(out), nullptr, /*allow_exceptions=*/false);
  }
  int Stored(const std::string& key, int fallback) {
    auto store = platform::PreferenceStore::Open(dir_ / "data");
    return store.GetInt(key, fallback);
  }

  std::filesystem::path dir_;
  int exitCode_ = -1;
  std::string log_;
};

TEST_F(PlayTest, TheRecordedStraightHoldCompletesALevel) {
  const std::string fixture = std::string(TINTRAIL_SOURCE_DIR) + "/tests/fixtures/app/straight-hold.txt";
  // Holding the middle survives the lanes of seed 4's first level (not every level's).
  const nlohmann::json summary = Run("--seed 4 --runs 1 --input '" + fixture + "'");
  ASSERT_TRUE(summary.is_object()) << log_;
  EXPECT_EQ(exitCode_, 0) << log_;
  EXPECT_EQ(summary.value("wins", -1), 1) << summary.dump();
  EXPECT_EQ(summary.value("losses", -1), 0);
  EXPECT_EQ(summary.value("level", -1), 2) << "the next level is stored";
  EXPECT_EQ(Stored("Level", 1), 2);
  EXPECT_NE(log_.find("Celebrate......."), std::string::npos);
}

TEST_F(PlayTest, TheAutoplayBotFollowingItsColourWinsMostLevelsAndTheSummaryMatchesTheStore) {
  // Three levels: whole levels are costly under the sanitizers (the bot wins all ten of
  // seeds 1, 2, 3 and 5 in a longer run).
  const nlohmann::json summary = Run("--seed 5 --autoplay --runs 3");
  ASSERT_TRUE(summary.is_object()) << log_;
  EXPECT_EQ(exitCode_, 0) << log_;
  EXPECT_EQ(summary.value("runs", -1), 3);
  EXPECT_GE(summary.value("wins", -1), 2) << summary.dump();
  EXPECT_EQ(summary.value("wins", 0) + summary.value("losses", 0), 3);
  EXPECT_GT(summary.value("score", 0), 0) << "the bot scores on its colour";
  EXPECT_EQ(summary.value("level", -1), Stored("Level", 1));
  EXPECT_EQ(summary.value("coins", -1), Stored("Coin", 0));
  EXPECT_EQ(summary.value("best", -1), Stored("BestScore", 0));
}

// The summary without the one field that is allowed to differ between two runs.
nlohmann::json WithoutWallTime(nlohmann::json summary) {
  summary.erase("wallSeconds");
  return summary;
}

TEST_F(PlayTest, TheSameSeedGivesTheSameSummaryAndStateHashTwiceAndAnotherSeedAnotherHash) {
  // Each run on a fresh data folder, as on another machine.
  const nlohmann::json first = Run("--seed 3 --autoplay --runs 1", "first");
  ASSERT_TRUE(first.is_object()) << log_;
  const nlohmann::json second = Run("--seed 3 --autoplay --runs 1", "second");
  ASSERT_TRUE(second.is_object()) << log_;
  ASSERT_TRUE(first.contains("wallSeconds") && first.contains("stateHash")) << first.dump();
  const std::string hash = first.value("stateHash", std::string());
  EXPECT_EQ(hash.size(), 16u) << hash;
  EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
  EXPECT_EQ(WithoutWallTime(first), WithoutWallTime(second));

  const nlohmann::json other = Run("--seed 4 --autoplay --runs 1", "other");
  ASSERT_TRUE(other.is_object()) << log_;
  EXPECT_NE(other.value("stateHash", std::string()), hash);
}

TEST_F(PlayTest, ARecordedAutoplayReplaysExactlyWithoutTheBotAndAnotherInputEndsElsewhere) {
  // Three levels played by the bot, recorded; then the recording alone, on a fresh store.
  const std::string recording = (dir_ / "rec.txt").string();
  const nlohmann::json played = Run("--seed 3 --autoplay --runs 3 --record '" + recording + "'", "played");
  ASSERT_TRUE(played.is_object()) << log_;
  ASSERT_EQ(played.value("runs", -1), 3);
  const nlohmann::json replayed = Run("--seed 3 --runs 3 --input '" + recording + "'", "replayed");
  ASSERT_TRUE(replayed.is_object()) << log_;
  EXPECT_EQ(WithoutWallTime(replayed), WithoutWallTime(played)) << "the same events make the same run";

  // The drags of the first seconds 40 pixels further right: the run ends in another state.
  std::istringstream lines(ReadFile(recording));
  std::string text;
  int shifted = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int frame = 0;
    std::string action;
    float x = 0.0f, y = 0.0f;
    if (fields >> frame >> action >> x >> y && action == "move" && frame < 600) {
      line = std::to_string(frame) + " move " + std::to_string(x + 40.0f) + " " + std::to_string(y);
      ++shifted;
    }
    text += line + "\n";
  }
  ASSERT_GT(shifted, 0);
  std::ofstream(dir_ / "changed.txt") << text;
  const nlohmann::json changed = Run("--seed 3 --frames " + std::to_string(played.value("frames", 0)) + " --input '" +
                                     (dir_ / "changed.txt").string() + "'",
                                     "changed");
  ASSERT_TRUE(changed.is_object()) << log_;
  EXPECT_NE(changed.value("stateHash", std::string()), played.value("stateHash", std::string()));
}

TEST_F(PlayTest, APauseInTheMiddleOfALevelHoldsTheWholeGameWhereItStood) {
  // The bot plays 600 frames; the same run paused after frame 600 (as by Esc) and left for
  // 600 more frames ends exactly where the run of 600 frames ends: the bot's presses reach
  // nothing beneath the pause, and no time, step or timer of the game runs.
  const nlohmann::json played = Run("--seed 4 --autoplay --frames 600", "played");
  ASSERT_TRUE(played.is_object()) << log_;
  nlohmann::json paused = Run("--seed 4 --autoplay --frames 1200 --pause-at 600", "paused");
  ASSERT_TRUE(paused.is_object()) << log_;
  EXPECT_EQ(paused.value("frames", 0), 1200);
  paused["frames"] = played.value("frames", 0);
  EXPECT_GT(played.value("score", 0), 0) << "the level was under way";
  EXPECT_EQ(WithoutWallTime(paused), WithoutWallTime(played));
}

TEST_F(PlayTest, BlendingDrawnPosesBetweenStepsChangesNothingTheGameDoes) {
  // The same seeded autoplay with its last frame drawn, once with drawn poses blended between
  // physics steps and once without: logic, contacts and the store see the step poses only.
  const std::string args = "--seed 4 --autoplay --frames 2400 --screenshot '" + (dir_ / "shot.png").string() + "'";
  const nlohmann::json blended = Run(args, "blended");
  ASSERT_TRUE(blended.is_object()) << log_;
  const nlohmann::json stepped = Run(args + " --no-smooth-motion", "stepped");
  ASSERT_TRUE(stepped.is_object()) << log_;
  EXPECT_GE(blended.value("runs", 0), 1) << "the bot got through a level";
  ASSERT_TRUE(blended.contains("stateHash")) << blended.dump();
  EXPECT_EQ(WithoutWallTime(blended), WithoutWallTime(stepped));
}

// A line of the log that reports something going wrong. The game's own lines never do in a
// run without injected failures.
bool IsErrorLine(const std::string& line) {
  for (const char* word : {"rror", "ailed", "annot", "efused", "issing", "nvalid", "arning"})
    if (line.find(word) != std::string::npos) return true;
  return false;
}

TEST_F(PlayTest, TwentySeededLevelsWonAndLostKeepTheStoreAsTheSummarySaysAfterEach) {
  // One process a level, as a player who plays a level a launch: the bot on most, the
  // straight hold (which meets wrong colours on some levels) on every third. Fewer levels
  // under the sanitizers, where a level costs ten times as much.
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kLevels = 5;
#else
  constexpr int kLevels = 20;
#endif
  const std::string hold = std::string(TINTRAIL_SOURCE_DIR) + "/tests/fixtures/app/straight-hold.txt";
  int level = 1, coins = 0, best = 0, wins = 0, losses = 0;
  for (int i = 1; i <= kLevels; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const std::string how = i % 3 == 0 ? "--input '" + hold + "'" : "--autoplay";
    const nlohmann::json summary = Run("--runs 1 --seed " + std::to_string(i) + " " + how);
    ASSERT_TRUE(summary.is_object()) << log_;
    ASSERT_EQ(exitCode_, 0) << log_;
    std::istringstream lines(log_);
    for (std::string line; std::getline(lines, line);) EXPECT_FALSE(IsErrorLine(line)) << line;

    const int won = summary.value("wins", -1);
    ASSERT_EQ(won + summary.value("losses", -1), 1) << summary.dump();
    (won == 1 ? wins : losses)++;
    EXPECT_EQ(summary.value("levelPlayed", -1), level) << "the stored level is the one played";
    level += won;
    EXPECT_EQ(summary.value("level", -1), level) << "a win stores the next level, a loss keeps it";
    EXPECT_GE(summary.value("coins", -1), coins) << "coins are never lost";
    coins = summary.value("coins", -1);
    best = std::max(best, summary.value("score", 0));
    EXPECT_EQ(summary.value("best", -1), best) << summary.dump();

    EXPECT_EQ(Stored("Level", -1), level);
    EXPECT_EQ(Stored("Coin", -1), coins);
    EXPECT_EQ(Stored("BestScore", -1), best);
  }
  EXPECT_GT(wins, 0);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_GT(losses, 0) << "the hold loses some levels";
#endif
}

TEST_F(PlayTest, TwoAutoplayedRunsWithFailingAdLoadsRetryAndShowTheInterstitialOnceTheTimerAllows) {
  // The first two ad loads fail and are retried; a level takes about 20 s of play, so the
  // 35 s pacing timer allows the interstitial on the second result screen, not the first.
  const nlohmann::json summary = Run("--autoplay --runs 2 --seed 2 --ads-fail 2");
  ASSERT_TRUE(summary.is_object()) << log_;
  ASSERT_EQ(exitCode_, 0) << log_;
  EXPECT_EQ(summary.value("runs", -1), 2);
  for (const char* line : {"Failed load: 204\nRetrying in 3s...\n", "Interstitial failed to load with error code: 204\n",
                           "Banner ad loaded\n", "Interstitial loaded\n", "Showing interstitail...\n"})
    EXPECT_NE(log_.find(line), std::string::npos) << line;

  std::ifstream in(dir_ / "data" / "analytics.jsonl");
  std::vector<std::string> steps;
  for (std::string line; std::getline(in, line);) {
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    const auto event = nlohmann::json::parse(line);
    const std::string name = event["name"].get<std::string>();
    if (name == "level_finish") steps.push_back(name);
    if (name == "video_ads_started" && event["params"]["ad_type"] == "interstitial") steps.push_back(name);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"level_finish", "level_finish", "video_ads_started"}))
      << "the interstitial starts once, after the second result";
}

TEST_F(PlayTest, TheAutoplayBotPicksUpCoinsAndTheNextStartAddsToTheStoredCount) {
  // Coin lines lie over the road before and after each part's lanes; a bot steering for its
  // colour runs through some of them on every level.
  const nlohmann::json first = Run("--seed 5 --autoplay --runs 1");
  ASSERT_TRUE(first.is_object()) << log_;
  EXPECT_EQ(exitCode_, 0) << log_;
  const int coins = first.value("coins", -1);
  EXPECT_GT(coins, 0) << first.dump();
  EXPECT_EQ(coins, Stored("Coin", -1));
  // A second start begins from the stored count and picks up more.
  const nlohmann::json second = Run("--seed 6 --autoplay --runs 1");
  ASSERT_TRUE(second.is_object()) << log_;
  EXPECT_GT(second.value("coins", -1), coins) << second.dump();
  EXPECT_EQ(second.value("coins", -1), Stored("Coin", -1));
}

}  // namespace
