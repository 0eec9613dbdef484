// Steering: the drag's scale, the range and its re-anchoring, pipe mode, the running spin.

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "tests/game/hero/HeroFixture.h"

namespace game {
namespace {

using platform::Vec3;

class BodyTest : public testing::HeroFixture {
 protected:
  BodyTest() { SetState(States::Play); }
  // Presses at `x` and lets a step anchor the drag.
  void Press(float x) {
    PointerDown(x, 300);
    Steps(1);
  }
  // Moves the held pointer to `x` and runs one step.
  void DragTo(float x) {
    PointerMove(x, 300);
    Steps(1);
  }
};

struct DragCase {
  const char* name;
  float startX;
  float endX;
  int screenWidth;
  float localX;
};

class Drags : public BodyTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drags, TurnIntoALocalXOf27UnitsAScreenWidthWithinTheRange) {
  const DragCase& c = GetParam();
  platform::Screen::SetSize(c.screenWidth, 960);
  Press(c.startX);
  DragTo(c.endX);
  EXPECT_NEAR(Local().x, c.localX, 1e-4f);
  EXPECT_NEAR(anchor->transform()->localPosition().x, c.localX, 1e-4f) << "the anchor mirrors the target";
  EXPECT_FLOAT_EQ(Local().z, 0.0f);
  EXPECT_FLOAT_EQ(Local().y, 0.46f);
  EXPECT_TRUE(std::isfinite(Local().x));
}

INSTANTIATE_TEST_SUITE_P(
    Body, Drags,
    ::testing::Values(DragCase{"QuarterScreenRight", 270, 405, 540, 6.75f},
                      DragCase{"TwentyPixelsOnAWideScreen", 100, 120, 1080, 0.5f},
                      DragCase{"HalfScreenRightStopsAtTheEdge", 270, 540, 540, 7.0f},
                      DragCase{"HalfScreenLeftStopsAtTheEdge", 270, 0, 540, -7.0f},
                      DragCase{"NoMove", 300, 300, 540, 0.0f},
                      DragCase{"ZeroWidthCountsAsOnePixel", 0, 0.2f, 0, 5.4f},
                      DragCase{"ZeroWidthFarDragStopsAtTheEdge", 0, 3, 0, 7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ASlowDragHoldsTheEdgeAndComesBackAtOnceWhenReversed) {
  Press(270);
  float x = 270;
  for (int i = 0; i < 7; ++i) DragTo(x += 20);  // one unit a step
  EXPECT_NEAR(Local().x, 7.0f, 1e-4f);
  for (int i = 0; i < 4; ++i) DragTo(x += 20);
  EXPECT_NEAR(Local().x, 7.0f, 1e-4f);
  DragTo(x -= 20);
  EXPECT_NEAR(Local().x, 6.0f, 1e-4f) << "no dead zone after the edge";
}

TEST_F(BodyTest, AnOvershootInOneStepShowsTheEdgeOnceThenThePreviousX) {
  Press(270);
  DragTo(370);  // 5 units
  ASSERT_NEAR(Local().x, 5.0f, 1e-4f);
  DragTo(1000);
  EXPECT_NEAR(Local().x, 7.0f, 1e-4f);
  Steps(1);
  EXPECT_NEAR(Local().x, 5.0f, 1e-4f);
}

TEST_F(BodyTest, APressInAnyStateAnchorsSoItNeverMovesTheHero) {
  Press(270);
  DragTo(351);  // 4.05 units
  PointerUp(351, 300);
  Steps(1);
  SetState(States::Waiting);
  Press(30);
  SetState(States::Play);
  Steps(1);
  EXPECT_NEAR(Local().x, 4.05f, 1e-4f);
  DragTo(50);
  EXPECT_NEAR(Local().x, 5.05f, 1e-4f) << "the drag goes on from where the anchor stood";
}

TEST_F(BodyTest, NothingSteersOutsidePlay) {
  SetState(States::Waiting);
  Press(270);
  DragTo(405);
  EXPECT_FLOAT_EQ(Local().x, 0.0f);
  EXPECT_EQ(body->eventID, 0);
}

TEST_F(BodyTest, AOneFrameTapBetweenStepsRegisters) {
  for (Leg* leg : legs) leg->eventID = 1;
  // Frames of 0.01 s: both edges land before the same step; that step anchors, starts the
  // run and stops the running legs.
  PointerDown(200, 300);
  RunFrames(1, 0.01);
  PointerUp(200, 300);
  RunFrames(1, 0.01);
  EXPECT_EQ(body->eventID, 1);
  EXPECT_FLOAT_EQ(Local().x, 0.0f);
  for (Leg* leg : legs) EXPECT_EQ(leg->eventID, 0);
}

TEST_F(BodyTest, TheLegContainerSpinsAt600DegreesASecondWhileRunning) {
  Press(270);
  EXPECT_EQ(body->eventID, 1);
  const platform::Quat before = legContainer->transform()->localRotation();
  Steps(1);
  EXPECT_NEAR(platform::Angle(before, legContainer->transform()->localRotation()), 12.0f, 1e-2f);
}

TEST_F(BodyTest, PipeModeSetsTheHeroOnTheCurveAroundThePipe) {
  const float length = pipeCurve->path().length();
  ASSERT_NEAR(length, 5.0f * std::numbers::pi_v<float>, 0.05f);
  body->SetIsPipe(true);
  const float range = length * 0.5f - 0.1f;
  struct Case {
    float endX;  // pointer x after a press at 270 on a 540 screen
    float tx;
  };
  for (const Case c : {Case{270, 0.0f}, Case{370, 5.0f}, Case{170, -5.0f}, Case{540, range}, Case{0, -range}}) {
    SCOPED_TRACE(c.endX);
    PointerUp(0, 0);
    Steps(1);
    body->SetIsPipe(true);
    anchor->transform()->SetLocalPosition(Vec3(0.0f));
    Press(270);
    DragTo(c.endX);
    // The hero stands on the half circle of radius 5 around the axis 5 below the path, at the
    // angle that its distance along the curve gives, its up pointing away from the axis.
    const float along = range + c.tx;
    const float angle = along / 5.0f;  // radians from the left end
    const Vec3 expected(-5.0f * std::cos(angle), -5.0f + 5.0f * std::sin(angle), 0.0f);
    const Vec3 local = carrier->transform()->InverseTransformPoint(body->transform()->position());
    EXPECT_NEAR(local.x, expected.x, 0.06f);
    EXPECT_NEAR(local.y, expected.y, 0.06f);
    EXPECT_NEAR(local.z, 0.0f, 1e-3f);
    const Vec3 up = carrier->transform()->InverseTransformDirection(body->transform()->up());
    const Vec3 outward = glm::normalize(local - Vec3(0.0f, -5.0f, 0.0f));
    EXPECT_GT(glm::dot(up, outward), 0.99f);
  }
}

TEST_F(BodyTest, PipeModeWithoutACurveSteersLikeTheRoad) {
  body->pathCurve.Reset();
  body->SetIsPipe(true);
  Press(270);
  DragTo(540);
  EXPECT_NEAR(Local().x, 7.0f, 1e-4f);
  EXPECT_TRUE(log().Contains("Body on \"Hero\": pipe mode without a pathCurve; steering stays at 7"));
}

TEST_F(BodyTest, LeavingPipeModeRestoresTheSevenUnitRange) {
  body->SetIsPipe(true);
  body->SetIsPipe(false);
  Press(270);
  DragTo(540);
  EXPECT_NEAR(Local().x, 7.0f, 1e-4f);
}

}  // namespace
}  // namespace game
