// A press is seen exactly once by Update and exactly once by FixedUpdate.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

// Counts the pointer edges that a component sees in Update and in FixedUpdate while the tests
// queue presses and releases and run frames of chosen lengths. A frame may hold no fixed step or
// several, so the two loops have to be served separately: an edge must wait for a late step and
// must not repeat in the next one. The queries return true or false and are added to the counters,
// so an edge seen twice shows as 2.
class EdgeCounter : public Component {
 public:
  int updateDowns = 0, updateUps = 0, fixedDowns = 0, fixedUps = 0, steps = 0;
  void Update() override {
    updateDowns += Input::GetMouseButtonDown(0);
    updateUps += Input::GetMouseButtonUp(0);
  }
  void FixedUpdate() override {
    ++steps;
    fixedDowns += Input::GetMouseButtonDown(0);
    fixedUps += Input::GetMouseButtonUp(0);
  }
};

struct EdgeCase {
  const char* name;
  double frameSeconds;  // 0.01: no step in odd frames; 0.02: one; 0.06: three
};

class PointerEdges : public EngineFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PointerEdges, DownAndUpSeenOnceByEachLoop) {
  auto* counter = Create("Counter")->AddComponent<EdgeCounter>();
  const double dt = GetParam().frameSeconds;
  RunFrames(1, dt);
  PointerDown(100, 200);
  RunFrames(1, dt);
  // The fixed counters are not checked until the end, since the step that sees the press may come
  // in a later frame.
  EXPECT_EQ(counter->updateDowns, 1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The button is held for three more frames; it stays down, but the press must not count again.
  RunFrames(3, dt);
  PointerUp(100, 200);
  // Even at 0.01 seconds a frame, four frames cover 0.04 seconds, enough for a fixed step to see
  // the release.
  RunFrames(4, dt);
  EXPECT_EQ(counter->updateDowns, 1);
  EXPECT_EQ(counter->updateUps, 1);
  EXPECT_EQ(counter->fixedDowns, 1);
  EXPECT_EQ(counter->fixedUps, 1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
}

INSTANTIATE_TEST_SUITE_P(StepsPerFrame, PointerEdges,
                         ::testing::Values(EdgeCase{"none_in_the_frame_of_the_press", 0.01},
                                           EdgeCase{"one", 0.02}, EdgeCase{"three", 0.06}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, APressWithNoStepInItsFrameReachesTheNextFramesFirstStep) {
  auto* counter = Create("Counter")->AddComponent<EdgeCounter>();
  PointerDown(1, 1);
  RunFrames(1, 0.01);  // no fixed step in this frame
  EXPECT_EQ(counter->updateDowns, 1);
  EXPECT_EQ(counter->fixedDowns, 0);
  RunFrames(1, 0.06);  // three steps: only the first sees it
  // 0.01 left over plus 0.06 makes 0.07 seconds: three steps of 0.02, with 0.01 kept for later.
  EXPECT_EQ(counter->steps, 3);
  EXPECT_EQ(counter->fixedDowns, 1);
  EXPECT_EQ(counter->updateDowns, 1);
}

// Both events are queued before the frame runs. The button is up again by the end, so code that
// compared its state between frames would miss the tap.
TEST_F(EngineFixture, ATapWithinOneFrameGivesBothEdges) {
  auto* counter = Create("Counter")->AddComponent<EdgeCounter>();
  PointerDown(5, 5);
  PointerUp(5, 5);
  RunFrames(2, 0.02);
  EXPECT_EQ(counter->updateDowns, 1);
  EXPECT_EQ(counter->updateUps, 1);
  EXPECT_EQ(counter->fixedDowns, 1);
  EXPECT_EQ(counter->fixedUps, 1);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(EngineFixture, OnlyButtonZeroIsThePointer) {
  PointerDown(5, 5);
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(2));
}

TEST_F(EngineFixture, ATimelineSourceAndARecordingReplayTheSameEvents) {
  std::string error;
  auto timeline = Timeline::Parse("# a drag\n1 down 10 20\n2 move 30 20\n4 up 30 20\n", "drag.txt", error);
  ASSERT_TRUE(timeline) << error;
  pointer().AddSource(std::make_unique<TimelineSource>(*timeline));
  // Recording starts before the first frame runs, so the recorded frame numbers can match those of
  // the timeline.
  pointer().StartRecording();
  auto* counter = Create("Counter")->AddComponent<EdgeCounter>();
  RunFrames(3);
  EXPECT_EQ(Input::mousePosition(), Vec2(30, 20));
  // After three frames the move of frame 2 has been played and the release of frame 4 has not.
  EXPECT_TRUE(Input::GetMouseButton(0));
  RunFrames(3);
  EXPECT_EQ(counter->updateUps, 1);
  ASSERT_TRUE(pointer().recorded());
  // The same events on the same frames; the "# a drag" line is a comment and is not part of the
  // recording.
  EXPECT_EQ(pointer().recorded()->ToText(), "1 down 10 20\n2 move 30 20\n4 up 30 20\n");
}

}  // namespace
}  // namespace platform
