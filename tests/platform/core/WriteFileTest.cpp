// Writing a whole file, and the reasons a player reads when it cannot be written.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/WriteFile.h"

namespace platform {
namespace {

// Runs WriteFileWhole on real paths: one test replaces a file's content, and a table of paths that
// cannot be written checks the sentence left in error. SetUp lays out what the relative paths rely
// on, a file named "file" and a directory named "folder", while "missing" is left out on purpose.
class WriteFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterized test's name holds a slash, as in "SayWhatWentWrongInAPlayersWords/DiskFull",
    // so this path can be two folders deep; create_directories makes both.
    dir_ = std::filesystem::temp_directory_path() /
           ("tintrail-write-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "folder");
    std::ofstream(dir_ / "file") << "old";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(WriteFileTest, ReplacesWhatTheFileHeld) {
  std::string error;
  ASSERT_TRUE(WriteFileWhole(dir_ / "file", "new bytes\n", error)) << error;
  std::ifstream in(dir_ / "file");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "new bytes\n");
}

struct Unwritable {
  const char* name;
  const char* path;  // under the test's folder, or absolute
  const char* reason;
};

// The base fixture is already a gtest Test, so only the parameter interface is added.
class WriteFileFailures : public WriteFileTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(WriteFileFailures, SayWhatWentWrongInAPlayersWords) {
  const std::filesystem::path path =
      GetParam().path[0] == '/' ? std::filesystem::path(GetParam().path) : dir_ / GetParam().path;
  std::string error;
  EXPECT_FALSE(WriteFileWhole(path, std::string(100000, 'x'), error));
  EXPECT_EQ(error, GetParam().reason);
}

// On Linux, /dev/full opens like a file but fails writes with the no-space error, which gives a
// full disk without filling one.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFileFailures,
    ::testing::Values(Unwritable{"DiskFull", "/dev/full", "the disk is full"},
                      Unwritable{"AFolder", "folder", "is a folder, not a file"},
                      Unwritable{"InAMissingFolder", "missing/file.txt", "the folder it would go in does not exist"},
                      Unwritable{"UnderAFile", "file/inside.txt", "a part of the path is a file, not a folder"}),
    [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
