// The carrier: distances in Play, the switch between paths, the finish approach.

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/game/hero/HeroFixture.h"

namespace game {
namespace {

using platform::Vec3;

// Lays out straight paths, gives them to the follow component and counts fixed steps of 0.02 s, in
// which the run speed of 48 covers 0.96 units. In these tests eventID 0 means not following, 1
// following a path after the first hold in Play, and 2 gliding to posFinish. A test either goes
// through the paths or sets event 2 itself to start directly in the glide.
class FollowTest : public testing::HeroFixture {
 protected:
  void TwoPaths(float firstLength = 10.0f) {
    first = StraightPath(Vec3(0, 0, 0), Vec3(0, 0, firstLength), "First");
    // Lies 20 units to the side, so the carrier's x alone tells which path placed it.
    second = StraightPath(Vec3(20, 0, 0), Vec3(20, 0, 100), "Second");
    follow->listPaths = {first, second};
    // Must come after the list is filled: with an empty list this call starts the finish approach.
    follow->SetIndexPaths(0);
  }
  platform::PathComponent* first = nullptr;
  platform::PathComponent* second = nullptr;
};

struct StateCase {
  const char* name;
  States state;
  bool moves;
};

class FollowStates : public FollowTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(FollowStates, DistancesGrowBySpeedTimesStepOnlyInPlay) {
  TwoPaths(100.0f);
  SetState(GetParam().state);
  // The pointer is held in all the cases, so only the state can make the difference.
  PointerDown(10, 10);
  Steps(5);
  // In Play this is 5 x 0.96 = 4.8 units.
  const float expected = GetParam().moves ? 5 * 48.0f * 0.02f : 0.0f;
  EXPECT_NEAR(follow->walkTravelled, expected, 1e-4f);
  EXPECT_NEAR(carrier->transform()->position().z, expected, 1e-3f);
  EXPECT_EQ(follow->eventID, GetParam().moves ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Follow, FollowStates,
                         ::testing::Values(StateCase{"Play", States::Play, true},
                                           StateCase{"Waiting", States::Waiting, false},
                                           StateCase{"GameOver", States::GameOver, false},
                                           StateCase{"Completed", States::Completed, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowTest, TheSpeedIsReadAfreshEachStep) {
  TwoPaths(100.0f);
  SetState(States::Play);
  PointerDown(10, 10);
  Steps(2);
  mc->speedRun = 10.0f;
  // Both speeds get the same value, so the expected distance does not depend on which of them
  // applies. The total is 1.92 + 0.2 = 2.12.
  mc->speedFast = 10.0f;
  Steps(1);
  EXPECT_NEAR(follow->walkTravelled, 2 * 48.0f * 0.02f + 10.0f * 0.02f, 1e-4f);
}

TEST_F(FollowTest, TheDistanceCountsBeforeTheFirstHoldAndTheCarrierWaitsForIt) {
  TwoPaths(100.0f);
  SetState(States::Play);
  Steps(3);
  EXPECT_NEAR(follow->walkTravelled, 3 * 0.96f, 1e-4f);
  EXPECT_EQ(follow->eventID, 0);
  EXPECT_FLOAT_EQ(carrier->transform()->position().z, 0.0f) << "not placed before the first hold";
  PointerDown(10, 10);
  Steps(1);
  EXPECT_EQ(follow->eventID, 1);
  // Four steps have counted, three of them before the hold, so the carrier jumps from 0 to 3.84
  // instead of starting at 0.96.
  EXPECT_NEAR(carrier->transform()->position().z, 4 * 0.96f, 1e-3f) << "placed at the distance counted so far";
  PointerUp(10, 10);
  Steps(1);
  EXPECT_EQ(follow->eventID, 1) << "releasing never stops following";
  EXPECT_NEAR(carrier->transform()->position().z, 5 * 0.96f, 1e-3f);
}

TEST_F(FollowTest, AOneFrameTapBetweenStepsStartsFollowing) {
  TwoPaths(100.0f);
  SetState(States::Play);
  // Frames of 0.01 s: the down and the up both land before the same step.
  PointerDown(10, 10);
  RunFrames(1, 0.01);
  PointerUp(10, 10);
  RunFrames(1, 0.01);
  EXPECT_EQ(follow->eventID, 1);
}

TEST_F(FollowTest, ThePathIsLeftTwoUnitsBeforeItsEndAndTheNextStartsAtZeroInTheNextStep) {
  // 48 x 0.02 = 0.96 a step: a path of length 10 is left at 8, which 9 steps reach (8.64)
  // and 8 do not (7.68).
  TwoPaths(10.0f);
  SetState(States::Play);
  PointerDown(10, 10);
  Steps(8);
  EXPECT_EQ(follow->indexPaths(), 0);
  Steps(1);
  EXPECT_EQ(follow->indexPaths(), 1);
  // The line shows the new index and the number of paths.
  EXPECT_TRUE(log().Contains("1 : 2"));
  EXPECT_NEAR(carrier->transform()->position().z, 8.64f, 1e-3f) << "this step's pose came from the first path";
  EXPECT_NEAR(carrier->transform()->position().x, 0.0f, 1e-4f);
  Steps(1);
  EXPECT_NEAR(carrier->transform()->position().x, 20.0f, 1e-4f);
  EXPECT_NEAR(carrier->transform()->position().z, 0.96f, 1e-3f) << "the surplus of the switching step is dropped";
  // The travelled total keeps growing across the switch, while the distance along the new path
  // starts again from zero.
  EXPECT_NEAR(follow->walkTravelled, 10 * 0.96f, 1e-3f);
}

TEST_F(FollowTest, ExactlyLengthMinusTwoSwitches) {
  // 50 x 0.02 = 1 a step, so 5 steps reach 7 - 2 exactly.
  TwoPaths(7.0f);
  // With 1 unit a step the fifth step lands on the limit itself, so the comparison has to include
  // equality.
  mc->speedRun = 50.0f;
  mc->speedFast = 50.0f;
  SetState(States::Play);
  PointerDown(10, 10);
  Steps(4);
  EXPECT_EQ(follow->indexPaths(), 0);
  Steps(1);
  EXPECT_EQ(follow->indexPaths(), 1);
}

TEST_F(FollowTest, APathShorterThanTwoUnitsIsLeftOnItsFirstStep) {
  first = StraightPath(Vec3(0, 0, 0), Vec3(0, 0, 1.5f), "Short");
  second = StraightPath(Vec3(0, 0, 1.5f), Vec3(0, 0, 100), "Long");
  follow->listPaths = {first, second};
  follow->SetIndexPaths(0);
  SetState(States::Play);
  PointerDown(10, 10);
  // The limit is 1.5 - 2 = -0.5, already passed at distance zero. One step still moves on by just
  // one path.
  Steps(1);
  EXPECT_EQ(follow->indexPaths(), 1);
}

TEST_F(FollowTest, ThePathDistanceSumsEveryPath) {
  follow->listPaths.clear();
  // An empty list sums to zero and is not an error.
  EXPECT_FLOAT_EQ(follow->getPathDistance(), 0.0f);
  TwoPaths(10.0f);
  EXPECT_NEAR(follow->getPathDistance(), 110.0f, 1e-3f);
}

TEST_F(FollowTest, TheCarrierTakesThePathsRotation) {
  // Runs along +x, so a carrier that kept its starting direction along z would fail.
  first = StraightPath(Vec3(0, 0, 0), Vec3(100, 0, 0), "East");
  follow->listPaths = {first};
  follow->SetIndexPaths(0);
  SetState(States::Play);
  PointerDown(10, 10);
  Steps(1);
  const Vec3 forward = carrier->transform()->forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
}

TEST_F(FollowTest, ANegativeIndexIsRefusedWithALine) {
  TwoPaths();
  // The refused call must leave the index at the 0 set by TwoPaths and write exactly one line.
  follow->SetIndexPaths(-1);
  EXPECT_EQ(follow->indexPaths(), 0);
  EXPECT_EQ(log().Count("Follow on \"HeroCarrier\": path index -1 is below 0; keeping 0"), 1);
}

TEST_F(FollowTest, AMissingPathIsSkipped) {
  TwoPaths(50.0f);
  SetState(States::Play);
  PointerDown(10, 10);
  Steps(1);
  // Removed while it is being followed, so the list still has two entries and the gap must be
  // noticed during a step.
  platform::Destroy(first->gameObject());
  Steps(2);
  EXPECT_EQ(follow->indexPaths(), 1);
  EXPECT_TRUE(log().Contains("Follow on \"HeroCarrier\": path 0 is missing; skipping it"));
}

TEST_F(FollowTest, TheFinishApproachSlowsByAStepAmountAndArrivesInAnyState) {
  carrier->transform()->SetPosition(Vec3(0, 0, 0));
  follow->posFinish = Vec3(0, 0, 10);
  follow->eventID = 2;
  follow->speedDown = 48.0f;
  SetState(States::GameOver);
  Steps(1);
  // The step moves at the full 48 first and lowers the speed afterwards: 48 x 0.02 = 0.96. The
  // logged speed is also the one before the drop.
  EXPECT_NEAR(carrier->transform()->position().z, 0.96f, 1e-4f);
  EXPECT_NEAR(follow->speedDown, 47.7f, 1e-4f) << "0.3 a step, not scaled by time";
  EXPECT_TRUE(log().Contains("finish pos:.... (0.0, 0.0, 10.0) >>>>>> (0.0, 0.0, 0.0) >>>> 48"));
  ASSERT_TRUE(RunUntil([&] { return follow->eventID == 0; }, 200, 0.02));
  EXPECT_NEAR(carrier->transform()->position().z, 10.0f, 0.01f);
  EXPECT_GE(follow->speedDown, 5.0f);
}

TEST_F(FollowTest, AnEmptyPathListStartsTheFinishApproachAtOnce) {
  follow->listPaths.clear();
  body->SetIsPipe(true);
  follow->SetIndexPaths(0);
  // No step has run, so SetIndexPaths itself starts the approach, sets its speed and leaves pipe
  // mode.
  EXPECT_EQ(follow->eventID, 2);
  EXPECT_FLOAT_EQ(follow->speedDown, 48.0f) << "the run-out starts at the run speed";
  EXPECT_FALSE(body->isPipe());
}

TEST_F(FollowTest, TheLastPathEndsInTheGlideThenCompletedAndTheLevelCompleteScreenAfterOneAndAHalfSeconds) {
  AddPanels();
  first = StraightPath(Vec3(0, 0, 0), Vec3(0, 0, 20), "Only");
  follow->listPaths = {first};
  follow->SetIndexPaths(0);
  follow->posFinish = Vec3(0, 0.1f, 30);
  SetState(States::Play);
  PointerDown(10, 10);
  // The only path is left at 20 - 2 = 18, which takes 19 steps (18.24). The index then equals the
  // number of paths, and that starts the glide from there to posFinish.
  ASSERT_TRUE(RunUntil([&] { return follow->eventID == 2; }, 100, 0.02));
  EXPECT_EQ(follow->indexPaths(), 1);
  EXPECT_TRUE(log().Contains("1 : 1"));
  ASSERT_TRUE(RunUntil([&] { return gm->CheckState(States::Completed); }, 500, 0.02));
  EXPECT_EQ(follow->eventID, 0);
  EXPECT_NEAR(platform::Distance(carrier->transform()->position(), follow->posFinish), 0.0f, 0.01f);
  EXPECT_TRUE(log().Contains("Celebrate......."));
  // Just after completion the HUD is already hidden and the result is not up yet. The next 75
  // frames of 0.02 s supply the 1.5 s wait.
  RunFrames(2, 0.02);
  EXPECT_FALSE(Shown("HUDPanel"));
  EXPECT_FALSE(Shown("LevelCompletePanel"));
  RunFrames(75, 0.02);
  EXPECT_TRUE(Shown("LevelCompletePanel"));
}

TEST_F(FollowTest, AGlideThatEndsAfterAGameOverShowsNoSecondResult) {
  AddPanels();
  follow->posFinish = Vec3(0, 0, 5);
  follow->eventID = 2;
  follow->speedDown = 48.0f;
  SetState(States::Play);
  // The first claim on the end of the run wins, so the glide's arrival can no longer turn the
  // state into Completed.
  ASSERT_TRUE(gm->ClaimRunEnd(States::GameOver, "test"));
  ASSERT_TRUE(RunUntil([&] { return follow->eventID == 0; }, 200, 0.02)) << "the approach runs to its end";
  // 2 s is longer than the 1.5 s delay of the level complete screen, so a late one would be
  // caught.
  RunFrames(100, 0.02);
  EXPECT_TRUE(gm->CheckState(States::GameOver));
  EXPECT_FALSE(log().Contains("Celebrate......."));
  EXPECT_FALSE(Shown("LevelCompletePanel"));
}

TEST_F(FollowTest, TheApproachSpeedSettlesAtFive) {
  // Far enough away that ten steps cannot arrive and end the slowing early.
  follow->posFinish = Vec3(0, 0, 1000);
  follow->eventID = 2;
  follow->speedDown = 6.0f;
  // The fourth drop of 0.3 would take 6.0 to 4.8, so the lower limit of 5 applies from there on.
  Steps(10);
  EXPECT_FLOAT_EQ(follow->speedDown, 5.0f);
}

}  // namespace
}  // namespace game
