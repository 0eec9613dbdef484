// The log's levels beside its lines, and the session file that begins with the lines before it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/support/ReadFile.h"

namespace platform {
namespace {

using tests::ReadFile;

// Checks that a log line's level is held apart from its text, and that lines logged after
// BeginBacklog reach the session file once one opens. The first test looks lines up through
// LogCapture; the other two read a real file back from the temporary folder. There BeginBacklog
// has to come before the first Log call, and SetSessionFile then puts the kept lines ahead of
// later ones.
TEST(LogTest, EachLineKeepsItsLevelBesideItsText) {
  LogCapture log;
  Log("1...Init...0");
  LogWarning("Coin on \"Coin\": no run controller to count the coin");
  LogError("tintrail: there is no scene \"Nowhere\"");
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[1], "Coin on \"Coin\": no run controller to count the coin") << "the text carries no level";
  ASSERT_NE(log.LevelOf("1...Init...0"), nullptr);
  EXPECT_EQ(*log.LevelOf("1...Init...0"), LogLevel::Info);
  EXPECT_EQ(*log.LevelOf("Coin on \"Coin\": no run controller to count the coin"), LogLevel::Warning);
  EXPECT_EQ(*log.LevelOf("tintrail: there is no scene \"Nowhere\""), LogLevel::Error);
  EXPECT_EQ(log.LevelOf("never written"), nullptr);
}

TEST(LogTest, TheSessionFileBeginsWithTheLinesKeptBeforeItOpened) {
  // The process id keeps two test processes running at once off each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("tintrail-log-" + std::to_string(::getpid()) + ".log");
  // The expected text below lacks this line, so opening must replace old content, not append to
  // it. The unnamed stream closes at the end of the statement, before the log opens the file.
  std::ofstream(file) << "an older session\n";
  LogCapture quiet;
  LogSinks::BeginBacklog();
  Log("before the store opened");
  LogWarning("a fault before it");
  ASSERT_TRUE(LogSinks::SetSessionFile(file.string()));
  Log("after");
  EXPECT_EQ(ReadFile(file), "before the store opened\na fault before it\nafter\n") << "every line, each as written";
  // From here the file must stop growing: the next line logged is absent from the second read.
  ASSERT_TRUE(LogSinks::SetSessionFile(""));
  Log("once it is closed");
  EXPECT_EQ(ReadFile(file), "before the store opened\na fault before it\nafter\n");
  std::filesystem::remove(file);
}

TEST(LogTest, ASessionFileThatCannotOpenLeavesTheKeptLinesKept) {
  const auto dir = std::filesystem::temp_directory_path() / ("tintrail-log-dir-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  LogCapture quiet;
  LogSinks::BeginBacklog();
  Log("kept");
  // The folder "missing" is not created, so the open fails; the backlog must survive that for the
  // next call to write "kept".
  EXPECT_FALSE(LogSinks::SetSessionFile((dir / "missing" / "tintrail.log").string()));
  ASSERT_TRUE(LogSinks::SetSessionFile((dir / "tintrail.log").string()));
  EXPECT_EQ(ReadFile(dir / "tintrail.log"), "kept\n");
  LogSinks::SetSessionFile("");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
