// The scripted pointer's text form.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/Timeline.h"

namespace platform {
namespace {

// The text lists frames 3, 0 and 1, and the events must come back as 0, 1, 3, so the up written
// first ends at index 2. The same input mixes in an empty first line, a comment, leading and
// trailing spaces and a CRLF ending, none of which may add an event or fail the parse.
TEST(Timeline, ParsesEventsCommentsAndBlankLinesInFrameOrder) {
  std::string error;
  const auto t = Timeline::Parse("\n# start\n3 up 1 2\n 0 down 1.5 2.5 \n\n1 move 4 5\r\n", "t.txt", error);
  ASSERT_TRUE(t) << error;
  ASSERT_EQ(t->events().size(), 3u);
  EXPECT_EQ(t->events()[0].frame, 0);
  EXPECT_EQ(t->events()[0].event.action, PointerAction::Down);
  EXPECT_EQ(t->events()[0].event.position, Vec2(1.5f, 2.5f));
  EXPECT_EQ(t->events()[2].event.action, PointerAction::Up);
}

// One text that must be refused, with the whole message expected for it, so a change of wording in
// the parser needs a change here too.
struct BadLine {
  std::string text;
  std::string error;
};

class TimelineErrors : public ::testing::TestWithParam<BadLine> {};

// The expected prefix is name:line:column, both counted from 1. When one word is wrong, the column
// is where that word starts; when the number of words is wrong, it is where the first word of the
// line starts.
TEST_P(TimelineErrors, NameTheFileLineAndColumnAndTakeNothing) {
  std::string error;
  const auto t = Timeline::Parse(GetParam().text, "input.txt", error);
  EXPECT_FALSE(t);
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TimelineErrors,
    ::testing::Values(
        BadLine{"0 down 1 1\n1 press 1 1\n", "input.txt:2:3: unknown action \"press\" (down, move or up)"},
        BadLine{"x down 1 1\n", "input.txt:1:1: the frame must be a whole number of 0 or more, not \"x\""},
        BadLine{"  -1 down 1 1\n", "input.txt:1:3: the frame must be a whole number of 0 or more, not \"-1\""},
        BadLine{"# ok\n\n2 down 1\n", "input.txt:3:1: expected <frame> <down|move|up> <x> <y>"},
        BadLine{"2 down 1 y\n", "input.txt:1:10: y must be a number, not \"y\""},
        BadLine{"2 down 1 2 3\n", "input.txt:1:1: expected <frame> <down|move|up> <x> <y>"},
        BadLine{"2 down nan 2\n", "input.txt:1:8: x must be a finite number, not \"nan\""},
        // Numbers too large for their type name where they stand.
        BadLine{"1 up 1 1\n99999999999 down 1 1\n",
                "input.txt:2:1: the frame \"99999999999\" is too large (at most 2147483647)"},
        BadLine{"-99999999999 down 1 1\n", "input.txt:1:1: the frame must be a whole number of 0 or more, not \"-99999999999\""},
        BadLine{"5 move 1e39 1\n", "input.txt:1:8: x \"1e39\" is too large for a float (at most about 3.4e38)"},
        BadLine{"5 move 1 -4e40\n", "input.txt:1:10: y \"-4e40\" is too large for a float (at most about 3.4e38)"},
        // What the file says is quoted short, with control characters escaped.
        BadLine{"0 \x1b[31mdown 1 1\n", "input.txt:1:3: unknown action \"\\x1B[31mdown\" (down, move or up)"},
        BadLine{"0 " + std::string(100000, 'a') + " 1 1\n",
                "input.txt:1:3: unknown action \"" + std::string(32, 'a') + "...\" (100000 bytes) (down, move or up)"}));

// 1e-60 lies below the smallest positive float and becomes 0, while a number too large for a
// float, such as 1e39, is an error.
TEST(Timeline, APositionTooCloseToZeroForAFloatIsZero) {
  std::string error;
  const auto t = Timeline::Parse("0 down 1e-60 2\n", "t.txt", error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->events()[0].event.position, Vec2(0.0f, 2.0f));
}

// Gives each test a real folder on disk, because Load takes a path and looks at what kind of thing
// stands there.
class TimelineFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("timeline-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(TimelineFile, WhatIsNotASmallRegularFileIsRefusedByName) {
  const auto big = dir_ / "big.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is resized.
  std::ofstream(big) << "0 down 1 1\n";
  // One byte over the limit is the smallest size that must be refused. Resizing reaches it without
  // writing the content out.
  std::filesystem::resize_file(big, Timeline::kMaxFileBytes + 1);
  const std::string path = (dir_ / "missing.txt").string();
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {path, path + ": does not exist"},
      {dir_.string(), dir_.string() + ": is a folder, not a file"},
      {"/dev/zero", "/dev/zero: is not a regular file (a device, a pipe or a socket)"},
      {big.string(), big.string() + ": is larger than 16777216 bytes, the most it may hold"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Timeline::Load(c.path, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
}

// The counterpart of the refused file: a size of exactly kMaxFileBytes is still accepted.
TEST_F(TimelineFile, AFileAtTheLimitLoads) {
  const auto file = dir_ / "full.txt";
  std::string text = "3 down 1 1\n";
  // The padding is newlines, which parse as blank lines, so the one event stays the only one.
  text.resize(Timeline::kMaxFileBytes, '\n');
  // Binary mode keeps each newline one byte, so the size on disk is exactly the limit.
  std::ofstream(file, std::ios::binary) << text;
  std::string error;
  const auto t = Timeline::Load(file.string(), error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->events().size(), 1u);
}

}  // namespace
}  // namespace platform
