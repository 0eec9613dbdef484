// The scripted pointer's text form.

#include <gtest/gtest.h>

#include "platform/input/Timeline.h"

namespace platform {
namespace {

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

struct BadLine {
  const char* text;
  const char* error;
};

class TimelineErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(TimelineErrors, NameTheFileAndLineAndTakeNothing) {
  std::string error;
  const auto t = Timeline::Parse(GetParam().text, "input.txt", error);
  EXPECT_FALSE(t);
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TimelineErrors,
    ::testing::Values(BadLine{"0 down 1 1\n1 press 1 1\n", "input.txt:2: unknown action \"press\" (down, move or up)"},
                      BadLine{"x down 1 1\n", "input.txt:1: the frame must be a whole number of 0 or more"},
                      BadLine{"-1 down 1 1\n", "input.txt:1: the frame must be a whole number of 0 or more"},
                      BadLine{"# ok\n\n2 down 1\n", "input.txt:3: expected <frame> <down|move|up> <x> <y>"},
                      BadLine{"2 down 1 y\n", "input.txt:1: x and y must be numbers"},
                      BadLine{"2 down 1 2 3\n", "input.txt:1: expected <frame> <down|move|up> <x> <y>"}));

TEST(Timeline, AMissingFileIsAnError) {
  std::string error;
  EXPECT_FALSE(Timeline::Load("/nonexistent/timeline.txt", error));
  EXPECT_EQ(error, "/nonexistent/timeline.txt: cannot be read");
}

}  // namespace
}  // namespace platform
