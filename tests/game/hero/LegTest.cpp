// The legs' states under the body's commands.

#include <string>

#include <gtest/gtest.h>

#include "tests/game/hero/HeroFixture.h"

namespace game {
namespace {

using platform::Vec3;

// Checks how Body's commands rewrite the eventID of the legs and what the Leg component then does
// to its objLeg object frame by frame. A command such as JumpLegs only has its visible effect once
// frames run, so the tests issue commands first, then RunFrames, then read position or active
// flag. The tables cover the state changes alone; the later tests follow heights, hiding and the
// pointer's release. The body, legs and controller come from HeroFixture.
class LegTest : public testing::HeroFixture {
 protected:
  platform::Transform* Visible(int i) { return legs[static_cast<std::size_t>(i)]->objLeg->transform(); }
};

struct CommandCase {
  const char* name;
  void (Body::*command)();
  int from[5];  // the state each of five legs ends in, starting from states 0..4
};

class LegCommands : public LegTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(LegCommands, MoveEveryLegByTheStateTable) {
  // Five legs in states 0 to 4.
  std::vector<Leg*> five;
  for (int s = 0; s < 5; ++s) {
    platform::GameObject* holder = Create("Leg" + std::to_string(s), legContainer->transform());
    Leg* leg = holder->AddComponent<Leg>();
    leg->eventID = s;
    five.push_back(leg);
  }
  // The fixture's own body is switched off first, so the new body is the one that issues the
  // command to the container's legs.
  body->gameObject()->SetActive(false);
  // The body collects its legs when it wakes; a fresh body over the same container does.
  platform::GameObject* other = Create("Other", carrier->transform());
  other->SetActive(false);
  Body* b = other->AddComponent<Body>();
  b->contLeg = legContainer;
  other->SetActive(true);
  for (Leg* leg : legs) leg->eventID = 0;
  (b->*GetParam().command)();
  for (int s = 0; s < 5; ++s) EXPECT_EQ(five[static_cast<std::size_t>(s)]->eventID, GetParam().from[s]) << "from state " << s;
}

// StopLegs is the selective row: it turns state 1 into 0 and leaves 2, 3 and 4 alone, so a jump, a
// landing or a hidden leg survives a stop. The other commands overwrite any of the five states.
INSTANTIATE_TEST_SUITE_P(Legs, LegCommands,
                         ::testing::Values(CommandCase{"RunLegs", &Body::RunLegs, {1, 1, 1, 1, 1}},
                                           CommandCase{"JumpLegs", &Body::JumpLegs, {2, 2, 2, 2, 2}},
                                           CommandCase{"JumpFinishLegs", &Body::JumpFinishLegs, {3, 3, 3, 3, 3}},
                                           CommandCase{"StopLegs", &Body::StopLegs, {0, 0, 2, 3, 4}},
                                           CommandCase{"HideLegs", &Body::HideLegs, {4, 4, 4, 4, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With rangeY 2 the target height is 1. One frame covers a fifth of the gap: y goes 0 to 0.2 and x
// goes 1 to 0.8. After 61 frames about a millionth of the gap is left.
TEST_F(LegTest, RunningLiftsToHalfTheRangeByAFifthAFrame) {
  mc->rangeY = 2.0f;
  legs[0]->eventID = 1;
  Visible(0)->SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  RunFrames(1);
  EXPECT_NEAR(Visible(0)->localPosition().y, 0.2f, 1e-5f);
  EXPECT_NEAR(Visible(0)->localPosition().x, 0.8f, 1e-5f) << "x and z are pulled to 0 too";
  RunFrames(60);
  EXPECT_NEAR(Visible(0)->localPosition().y, 1.0f, 1e-4f);
}

TEST_F(LegTest, AJumpRemembersTheRestHeightOnceAndTheLandingReturnsToIt) {
  mc->rangeY = 2.0f;
  for (Leg* leg : legs) leg->eventID = 1;
  RunFrames(60);
  body->JumpLegs();
  RunFrames(5);
  // This call comes while the leg is in mid-move. If it stored the height again, the landing would
  // settle at that passing height instead of 1.
  body->JumpLegs();  // a second jump before landing
  RunFrames(60);
  EXPECT_NEAR(Visible(0)->localPosition().y, 0.3f, 1e-3f);
  body->JumpFinishLegs();
  RunFrames(60);
  EXPECT_NEAR(Visible(0)->localPosition().y, 1.0f, 1e-3f) << "the height before the first jump";
}

// No height was remembered here, so the landing pulls 0.8 down to 0 rather than keeping it.
TEST_F(LegTest, AFinishBeforeAnyRunOrJumpSettlesAtZero) {
  Visible(0)->SetLocalPosition(Vec3(0.0f, 0.8f, 0.0f));
  body->JumpFinishLegs();
  RunFrames(60);
  EXPECT_NEAR(Visible(0)->localPosition().y, 0.0f, 1e-3f);
}

TEST_F(LegTest, HiddenLegsShowAgainOnTheLanding) {
  body->HideLegs();
  RunFrames(1);
  EXPECT_FALSE(legs[0]->objLeg->activeSelf());
  body->JumpFinishLegs();
  RunFrames(1);
  EXPECT_TRUE(legs[0]->objLeg->activeSelf());
}

TEST_F(LegTest, TheReleaseOfThePointerStopsRunningLegs) {
  SetState(States::Play);
  PointerDown(100, 100);
  Steps(1);
  // State 1 is set after the press has been handled, so the zeros below come from the release.
  for (Leg* leg : legs) leg->eventID = 1;
  PointerUp(100, 100);
  Steps(1);
  for (Leg* leg : legs) EXPECT_EQ(leg->eventID, 0);
}

}  // namespace
}  // namespace game
