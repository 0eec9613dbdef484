// Whole games played by the executable: a recorded hold, the autoplay bot, and the summary
// against the store it leaves.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/storage/PreferenceStore.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tintrail-play-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs tintrail headless on this test's data folder with `args`; the summary on stdout.
  nlohmann::json Run(const std::string& args) {
    const auto out = dir_ / "stdout.txt";
    const auto err = dir_ / "stderr.txt";
    const std::string command = "'" + std::string(TINTRAIL_EXECUTABLE) + "' --headless --summary --data-dir '" +
                                (dir_ / "data").string() + "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "'";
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

}  // namespace
