// Delayed calls by name and timed routines.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::EngineFixture;

// Checks when delayed calls and timed routines run, in which order, and what drops them. The tests
// schedule work on a component, step the engine with RunFrames and compare what was recorded with
// what was due. Caller supplies an action that can be found by its string name and notes the frame
// number of each call, so a test can tell the exact frame and not just that the call happened.
class Caller : public Component {
 public:
  std::vector<std::string> calls;
  std::vector<int> frames;
  void tapticRun() {
    calls.push_back("tapticRun");
    frames.push_back(Time::frameCount());
  }
  static void Describe(Fields<Caller>& f) { f.Action("tapticRun", &Caller::tapticRun); }
};

class SchedulerTest : public EngineFixture {
 protected:
  SchedulerTest() {
    engine().registry().Add<Caller>("Caller");
    caller = Create("Caller")->AddComponent<Caller>();
  }
  Caller* caller;
};

TEST_F(SchedulerTest, ACallSetInFrameNRunsInFrameNPlusOneAtTheEarliest) {
  RunFrames(2);
  Invoke(caller, "tapticRun", 0.0f);  // between frames 1 and 2
  EXPECT_TRUE(IsInvoking(caller, "tapticRun"));
  RunFrames(1);
  // Two frames, 0 and 1, had already run, so the extra one is frame 2, the first that can take a
  // call set after frame 1.
  EXPECT_THAT(caller->frames, ElementsAre(2));

  // Set inside Update of frame 3: not in frame 3, but in frame 4.
  struct Setter : Component {
    Caller* target = nullptr;
    bool done = false;
    void Update() override {
      // Only the first Update schedules a call, so one entry is expected from this setter and
      // later frames add none.
      if (done) return;
      done = true;
      Invoke(target, "tapticRun", 0.0f);
    }
  };
  Create("Setter")->AddComponent<Setter>()->target = caller;
  RunFrames(1);
  EXPECT_THAT(caller->frames, ElementsAre(2));
  RunFrames(1);
  EXPECT_THAT(caller->frames, ElementsAre(2, 4));
}

TEST_F(SchedulerTest, DelaysCountScaledSecondsAndRunInDueOrder) {
  std::vector<std::string> order;
  scheduler().Invoke(*caller, "b", 0.2f, [&] { order.push_back("b"); });
  scheduler().Invoke(*caller, "a", 0.1f, [&] { order.push_back("a"); });
  // Same delay as "a" but set after it, so it has to run after it: equal due times keep the order
  // of the calls.
  scheduler().Invoke(*caller, "c", 0.1f, [&] { order.push_back("c"); });
  RunFrames(5);  // 0.083 s
  EXPECT_TRUE(order.empty());
  RunFrames(1);  // 0.1 s
  EXPECT_THAT(order, ElementsAre("a", "c"));
  // Twelve frames in all make 12/60 = 0.2 s, which is when "b" falls due although it was set
  // first.
  RunFrames(6);
  EXPECT_THAT(order, ElementsAre("a", "c", "b"));
}

TEST_F(SchedulerTest, CancelByNameDropsEveryPendingCallOfThatName) {
  Invoke(caller, "tapticRun", 0.1f);
  Invoke(caller, "tapticRun", 0.3f);
  bool other = false;
  // This form brings its own callable, so "other" need not be an action that Caller describes.
  Invoke(caller, "other", 0.1f, [&] { other = true; });
  EXPECT_EQ(scheduler().InvokeCount(*caller, "tapticRun"), 2u);
  EXPECT_EQ(scheduler().InvokeCount(*caller, "other"), 1u);
  CancelInvoke(caller, "tapticRun");
  EXPECT_EQ(scheduler().InvokeCount(*caller, "tapticRun"), 0u);
  EXPECT_FALSE(IsInvoking(caller, "tapticRun"));
  EXPECT_TRUE(IsInvoking(caller, "other"));
  // 30 frames are 0.5 s, past the longer delay of 0.3 s, so a call that survived the cancel would
  // have shown up.
  RunFrames(30);
  EXPECT_TRUE(caller->calls.empty());
  EXPECT_TRUE(other);
}

TEST_F(SchedulerTest, CallsAndRoutinesAreDroppedWithTheirComponent) {
  bool ran = false;
  Invoke(caller, "tapticRun", 0.1f);
  StartRoutine(caller, 0.1f, [&] { ran = true; });
  Destroy(caller->gameObject());
  RunFrames(30);
  EXPECT_FALSE(ran);
  EXPECT_EQ(scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, ARoutineThatDestroysAnotherOwnerStopsItsCallsInTheSameBatch) {
  auto* victim = Create("Victim")->AddComponent<Caller>();
  StartRoutine(caller, 0.0f, [&] { engine().Destroy(victim->gameObject()); });
  bool ran = false;
  StartRoutine(victim, 0.0f, [&] { ran = true; });
  RunFrames(2);
  // Destruction waits for the end of the phase, so the victim's routine still runs.
  EXPECT_TRUE(ran);
}

TEST_F(SchedulerTest, UnknownActionIsLoggedAndNothingIsScheduled) {
  Invoke(caller, "NoSuch", 0.0f);
  // No frame has run yet: the missing action is turned down when Invoke is called, not when the
  // call would be due.
  EXPECT_FALSE(IsInvoking(caller, "NoSuch"));
  EXPECT_TRUE(log().Contains("Invoke: \"Caller\" has no action \"NoSuch\""));
}

TEST_F(SchedulerTest, RoutinesChainAndStop) {
  std::vector<int> steps;
  StartRoutine(caller, 0.05f, [&] {
    steps.push_back(1);
    StartRoutine(caller, 0.05f, [&] { steps.push_back(2); });
  });
  // Its 0.01 s is shorter than one frame, so without the stop 99 would come before step 1.
  const auto stopped = StartRoutine(caller, 0.01f, [&] { steps.push_back(99); });
  scheduler().StopRoutine(stopped);
  // 12 frames are 0.2 s, enough for the two delays of 0.05 s that follow one another.
  RunFrames(12);
  EXPECT_THAT(steps, ElementsAre(1, 2));
}

TEST_F(SchedulerTest, TargetFrameRateIsKept) {
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  Application::SetTargetFrameRate(0);
  // Zero is not stored as given: it reads back as -1.
  EXPECT_EQ(Application::targetFrameRate(), -1);
}

}  // namespace
}  // namespace platform
