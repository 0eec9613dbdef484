// The player's screenshots: their folder in the data directory and their names.

#include "platform/app/ScreenshotFolder.h"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Builds fixed calendar times and checks the screenshot names made from them, first as plain text
// and then as files in a temporary data directory. tm counts years from 1900 and months from 0, so
// January 2027 is stored as 127 and 0. NextFile is handed the time, so two shots in the same
// second can be tested without a clock. It looks at the files already there, which is why the
// tests write each one before asking for the next.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

struct NameCase {
  std::tm when;
  // Copy 1 adds nothing to the name; from 2 on the number follows the seconds, as in -2.
  int copy;
  const char* name;
};

class ScreenshotNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScreenshotNames, SortByDateAndTime) {
  EXPECT_EQ(ScreenshotFolder::FileName(GetParam().when, GetParam().copy), GetParam().name);
}

// Months, days and times are padded to two digits, so that names in alphabetical order are also in
// order of time: unpadded, month 12 would sort before month 2.
INSTANTIATE_TEST_SUITE_P(
    Times, ScreenshotNames,
    ::testing::Values(NameCase{At(2027, 1, 31, 18, 5, 9), 1, "tintrail-2027-01-31_18-05-09.png"},
                      NameCase{At(2027, 12, 1, 0, 0, 0), 1, "tintrail-2027-12-01_00-00-00.png"},
                      NameCase{At(2027, 12, 1, 23, 59, 60), 1, "tintrail-2027-12-01_23-59-60.png"},  // a leap second
                      NameCase{At(2027, 1, 31, 18, 5, 9), 2, "tintrail-2027-01-31_18-05-09-2.png"},
                      NameCase{At(2027, 1, 31, 18, 5, 9), 12, "tintrail-2027-01-31_18-05-09-12.png"}));

class ScreenshotFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and removing the directory first clears what an
    // earlier process with the same id may have left.
    dir_ = std::filesystem::temp_directory_path() / ("tintrail-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ScreenshotFolderTest, IsMadeInTheDataDirectoryAndNeverReusesAName) {
  const ScreenshotFolder folder(dir_ / "data");
  EXPECT_EQ(folder.path(), dir_ / "data" / "screenshots");
  const std::tm when = At(2027, 1, 31, 18, 5, 9);
  std::string error;
  const auto first = folder.NextFile(when, error);
  EXPECT_EQ(first, dir_ / "data" / "screenshots" / "tintrail-2027-01-31_18-05-09.png") << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder.path())) << "made with its parents";
  // The temporary stream closes at the end of the statement, so the file exists when NextFile
  // looks for a free name.
  std::ofstream(first) << "png";
  const auto second = folder.NextFile(when, error);
  EXPECT_EQ(second.filename(), "tintrail-2027-01-31_18-05-09-2.png") << "another in the same second";
  std::ofstream(second) << "png";
  EXPECT_EQ(folder.NextFile(when, error).filename(), "tintrail-2027-01-31_18-05-09-3.png");
  // One second later the plain name is free again, so the count starts afresh.
  EXPECT_EQ(folder.NextFile(At(2027, 1, 31, 18, 5, 10), error).filename(), "tintrail-2027-01-31_18-05-10.png");
}

TEST_F(ScreenshotFolderTest, AFileWhereTheFolderBelongsIsSaid) {
  std::filesystem::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "screenshots") << "not a folder";
  std::string error;
  // An empty path means failure, and the reason is in the error string, which must name the
  // folder.
  EXPECT_TRUE(ScreenshotFolder(dir_ / "data").NextFile(At(2027, 1, 1, 0, 0, 0), error).empty());
  EXPECT_NE(error.find("screenshots"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
