// The hero's health: the warning, its end of the run, the slow-down and the fever drain.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/track/Pixel.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/hero/HeroFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

// Feeds the hero's collision handler by hand and then runs fixed steps of 0.02 s, so contact
// timing is exact and needs no physics contact. Colour 1 is the wrong one for the hero and colour
// 0 the matching one. The tests read the outcome from the scene, the log, the run speed and the
// fever gauge, starting in Play unless a test changes the state.
class BodyHealthTest : public testing::HeroFixture {
 protected:
  BodyHealthTest() {
    SetState(States::Play);
    hero = body->gameObject();
  }
  void TouchCube(int color) {
    GameObject* cube = Create("Cube");
    cube->SetTag("tagPixel");
    GameObject* box = Create("Box", cube->transform());
    box->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(palette[static_cast<std::size_t>(color)].get());
    cube->AddComponent<Pixel>()->objBox = box;
    platform::Collision c;
    c.gameObject = cube;
    c.transform = cube->transform();
    body->OnCollisionEnter(c);
  }
  // Hits a wrong cube before each step for `seconds` (every window sees several contacts).
  void WrongCubesFor(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest step count, so 1.4 s gives 70 steps despite
    // float error. The loop stops once the hero is gone, because TouchCube calls into its body.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f) && HeroAlive(); ++i) {
      TouchCube(1);
      Steps(1);
    }
  }
  // Searches the scene at every call instead of testing the stored pointer, which is not cleared
  // when the hero is destroyed.
  bool HeroAlive() { return GameObject::Find("HeroCarrier/Hero") != nullptr; }

  GameObject* hero = nullptr;
};

TEST_F(BodyHealthTest, WarningsOf1Point4SecondsAreSurvived) {
  WrongCubesFor(1.4f);
  EXPECT_TRUE(HeroAlive());
  EXPECT_TRUE(warningLook->activeSelf());
  EXPECT_FALSE(normalLook->activeSelf());
  EXPECT_FALSE(log().Contains("Game over..."));
}

TEST_F(BodyHealthTest, WarningsOverOnePointFiveSecondsBurstTheHero) {
  // The carrier's offset adds to the hero's local position: (2, 0.46, 0) under (0, 1, 40) is
  // recorded as (2, 1.46, 40) in world space.
  hero->transform()->SetLocalPosition(Vec3(2.0f, 0.46f, 0.0f));
  carrier->transform()->SetPosition(Vec3(0, 1, 40));
  WrongCubesFor(1.6f);
  EXPECT_FALSE(HeroAlive());
  EXPECT_EQ(log().Count("Game over..."), 1);
  const CustomData& record = mc->IsHeroDestroy();
  EXPECT_NEAR(record.pos.x, 2.0f, 1e-4f);
  EXPECT_NEAR(record.pos.y, 1.46f, 1e-4f);
  EXPECT_NEAR(record.pos.z, 40.0f, 1e-4f);
  EXPECT_FLOAT_EQ(record.scaleXZ, 2.0f) << "half the body mesh's x scale of 4";
  EXPECT_TRUE(record.pathDepth.empty());
}

TEST_F(BodyHealthTest, InFeverTwoSecondsOfWrongCubesOnlySlowTheRun) {
  mc->isFever = true;
  // 100 steps are well past the 38 needed to go from 48 to 10, so the check also covers the lower
  // limit.
  WrongCubesFor(2.0f);
  EXPECT_TRUE(HeroAlive());
  EXPECT_TRUE(normalLook->activeSelf()) << "the warning look waits for the fever to end";
  EXPECT_FLOAT_EQ(mc->speedRun, 10.0f) << "slowed to the slow speed by 1 a step";
}

TEST_F(BodyHealthTest, TheWarningSlowsByOneAStepAndTheNormalSpeedReturnsAfterIt) {
  TouchCube(1);
  TouchCube(1);
  Steps(3);
  EXPECT_FLOAT_EQ(mc->speedRun, 45.0f);
  Steps(10);  // the next window saw no contact: the warning fades
  EXPECT_FLOAT_EQ(mc->speedRun, 48.0f);
  EXPECT_TRUE(normalLook->activeSelf());
}

TEST_F(BodyHealthTest, ALoneWrongCubeIsForgivenAtTheEndOfItsWindow) {
  TouchCube(1);
  Steps(1);
  EXPECT_TRUE(warningLook->activeSelf());
  Steps(6);
  EXPECT_FALSE(warningLook->activeSelf());
  EXPECT_FLOAT_EQ(mc->speedRun, 48.0f);
}

TEST_F(BodyHealthTest, SeparateWarningSpellsAddUpUntilAMatchingCube) {
  // Neither spell reaches 1.5 s alone, but 1.0 + 0.6 does pass it. The 0.4 s pause between them
  // must not reset the sum.
  WrongCubesFor(1.0f);
  Steps(20);
  ASSERT_TRUE(HeroAlive());
  WrongCubesFor(0.6f);
  EXPECT_FALSE(HeroAlive()) << "the second spell ends the run";
}

TEST_F(BodyHealthTest, AMatchingCubeClearsTheWarningTime) {
  WrongCubesFor(1.0f);
  // Without this contact the two spells would add up to 2.0 s and end the run.
  TouchCube(0);
  Steps(20);
  WrongCubesFor(1.0f);
  EXPECT_TRUE(HeroAlive());
}

TEST_F(BodyHealthTest, TheFeverGaugeDrainsEveryCheckWithoutCubesAndNeverBelowZero) {
  mc->SetCounterFever(2);
  Steps(7);  // 0.14 s: no check yet
  EXPECT_EQ(mc->counterFever(), 2);
  Steps(1);  // 0.16 s
  EXPECT_EQ(mc->counterFever(), 1);
  // 0.8 s holds several checks while only one point is left, so the later ones must stop at zero.
  Steps(40);
  EXPECT_EQ(mc->counterFever(), 0);
}

TEST_F(BodyHealthTest, TheGaugeDoesNotDrainWhileCubesAreHitOrInFever) {
  mc->SetCounterFever(5);
  for (int i = 0; i < 20; ++i) {
    TouchCube(0);
    Steps(1);
  }
  EXPECT_EQ(mc->counterFever(), 5);
  mc->isFever = true;
  Steps(20);
  EXPECT_EQ(mc->counterFever(), 5);
}

TEST_F(BodyHealthTest, NothingOfTheHealthRunsOutsidePlay) {
  // The same 2 s of wrong cubes would end a run in Play.
  SetState(States::Completed);
  WrongCubesFor(2.0f);
  EXPECT_TRUE(HeroAlive());
  EXPECT_FLOAT_EQ(mc->speedRun, 48.0f);
}

TEST_F(BodyHealthTest, HealthZeroOrMoreOnlyStoresANegativeOneEndsTheRun) {
  body->SetHealth(5);
  EXPECT_EQ(body->Health(), 5);
  Steps(1);
  EXPECT_TRUE(HeroAlive());
  body->SetHealth(-1);
  // A negative value reads back as 0 at once, while the hero is only expected to be gone after the
  // next step.
  EXPECT_EQ(body->Health(), 0);
  Steps(1);
  EXPECT_FALSE(HeroAlive());
  EXPECT_EQ(log().Count("Game over..."), 1);
}

}  // namespace
}  // namespace game
