// The data folder keeps the logs of the last three sessions.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/SessionLogs.h"
#include "tests/support/ReadFile.h"

namespace platform {
namespace {

using tests::ReadFile;

// Checks RotateSessionLogs against real files in the temporary folder, once where it can work and
// once where it cannot. The function moves the older logs up a number and returns the path for the
// new one without creating it, so the test writes that file itself to give the next rotation
// something to move. After five sessions the files hold 5, 4 and 3, and those of 1 and 2 are gone.
TEST(SessionLogsTest, EachSessionMovesTheOlderOnesUpAndTheOldestBeyondThreeGoes) {
  const auto folder = std::filesystem::temp_directory_path() / ("tintrail-logs-" + std::to_string(::getpid())) / "logs";
  std::filesystem::remove_all(folder.parent_path());
  for (int session = 1; session <= 5; ++session) {
    std::string error;
    const std::filesystem::path path = RotateSessionLogs(folder, error);
    ASSERT_EQ(path, folder / "tintrail.log") << error;
    EXPECT_FALSE(std::filesystem::exists(path)) << "this session's log starts empty";
    std::ofstream(path) << "session " << session << "\n";
  }
  EXPECT_EQ(ReadFile(folder / "tintrail.log"), "session 5\n");
  EXPECT_EQ(ReadFile(folder / "tintrail.log.1"), "session 4\n");
  EXPECT_EQ(ReadFile(folder / "tintrail.log.2"), "session 3\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "tintrail.log.3"));
  std::filesystem::remove_all(folder.parent_path());
}

// A regular file stands where the parent directory should be, so making "logs" below it fails
// whatever rights the user has. The caller learns of it from an empty path and the error text.
TEST(SessionLogsTest, AFolderThatCannotBeMadeIsSaidAndNothingMoves) {
  const auto base = std::filesystem::temp_directory_path() / ("tintrail-logs-file-" + std::to_string(::getpid()));
  std::ofstream(base) << "a file where the data folder would be";
  std::string error;
  EXPECT_TRUE(RotateSessionLogs(base / "logs", error).empty());
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  std::filesystem::remove(base);
}

}  // namespace
}  // namespace platform
