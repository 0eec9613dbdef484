// Rigidbody: force modes, drag, constraints, explosions, sleeping, kinematic moves and the
// pose it writes back to its transform.

#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using testing::Motion;
using testing::TransformMover;

// Checks how calls on a rigidbody become velocity, and how steps turn that velocity into a pose on
// the transform. Most tests start from a body without gravity or angular drag, so what they read
// comes from the call under test alone. Some values are read right after the call, before any
// step, because part of the interface acts at once and part waits for the next fixed step. The
// parameterised suites derive from this class to share its helper and vary only the force mode or
// the frozen axis.
class RigidbodyTest : public testing::PhysicsFixture {
 protected:
  // A weightless 1 x 1 x 1 body far from everything else.
  Rigidbody& FloatingBody(const std::string& name, const Vec3& position, float mass = 1.0f) {
    GameObject* object = Box(name, position, Vec3(1.0f), Motion::Dynamic);
    Rigidbody& body = Body(object);
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    body.SetMass(mass);
    return body;
  }
};

// ---- Force modes on a body of mass 2, pushed by (4, 0, 0) once ----

struct ForceCase {
  // Also becomes the test's name suffix, so it must be unique within the suite and made of
  // letters, digits or underscores.
  const char* name;
  ForceMode mode;
  float velocityBeforeStep;  // right after the call
  float velocityAfterStep;   // after one step of 0.02 s
  // GoogleTest finds this through argument-dependent lookup and prints the name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheExpectedVelocity) {
  // With a mass of 1 the modes that divide by mass would give the same numbers as those that
  // don't; 2 keeps them apart.
  Rigidbody& body = FloatingBody("Puck", Vec3(0.0f, 50.0f, 0.0f), 2.0f);
  body.AddForce(Vec3(4.0f, 0.0f, 0.0f), GetParam().mode);
  // Force and Acceleration only gather until the step, so the velocity is still 0; Impulse (4 / 2
  // = 2) and VelocityChange (4) show at once.
  EXPECT_NEAR(body.velocity().x, GetParam().velocityBeforeStep, 1e-5f);
  Step(1);
  EXPECT_NEAR(body.velocity().x, GetParam().velocityAfterStep, 1e-5f);
  Step(1);  // a force acts for one step only
  EXPECT_NEAR(body.velocity().x, GetParam().velocityAfterStep, 1e-5f);
  EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
}

// After the step, Force gives 4 / 2 * 0.02 = 0.04 and Acceleration, which ignores mass, gives
// 0.08.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.0f, 4.0f / 2.0f * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.0f, 4.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 2.0f, 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, TorqueVelocityChangeSpinsWhateverTheMass) {
  Rigidbody& body = FloatingBody("Top", Vec3(0.0f, 50.0f, 0.0f), 7.0f);
  // Treated as an impulse, this would be divided by the cube's inertia, 7 * (1² + 1²) / 12, and
  // give about 2.57 instead of 3.
  body.AddTorque(Vec3(0.0f, 3.0f, 0.0f), ForceMode::VelocityChange);
  Step(1);
  EXPECT_NEAR(body.angularVelocity().y, 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityActsOncePerFixedStep) {
  GameObject* stone = Box("Stone", Vec3(0.0f, 100.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  RunFrames(30);  // frames of 1/60 s: 0.5 s, 25 fixed steps
  const int steps = engine().clock().fixedStepCount;
  // The figures below are built from this count, so stop here if the frames did not add up to 25
  // steps.
  ASSERT_EQ(steps, 25);
  EXPECT_NEAR(Body(stone).velocity().y, -9.81f * 0.02f * steps, 1e-3f);
  // The pose is written back to the transform after each step (semi-implicit Euler).
  const float fallen = 9.81f * 0.02f * 0.02f * steps * (steps + 1) / 2.0f;
  // Velocity is updated before position, so step k drops the stone by k * 9.81 * 0.02² and the
  // total is about 1.275. Moving first would give about 1.177, well outside the tolerance.
  EXPECT_NEAR(stone->transform()->position().y, 100.0f - fallen, 1e-3f);
}

TEST_F(RigidbodyTest, DragTakesItsShareOfTheVelocityEachStep) {
  Rigidbody& body = FloatingBody("Feather", Vec3(0.0f, 50.0f, 0.0f));
  body.SetDrag(1.0f);
  body.SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
  Step(1);
  // The loss is linear, 10 * 0.98 = 9.8. An exponential decay would give about 9.802, which this
  // tolerance rejects.
  EXPECT_NEAR(body.velocity().x, 10.0f * (1.0f - 1.0f * 0.02f), 1e-3f);
}

struct FreezeCase {
  const char* name;
  RigidbodyConstraints constraints;
  // In the Y case gravity is what tests the frozen axis, and this push only makes the free axis
  // move.
  Vec3 push;      // velocity change given once, gravity on
  // Index into a Vec3: 0 is x, 1 is y, 2 is z.
  int frozenAxis;
  int freeAxis;   // moves anyway
  friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
};

class ConstraintTest : public RigidbodyTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(ConstraintTest, FrozenAxisStaysPut) {
  const FreezeCase& c = GetParam();
  // No coordinate is zero, so an axis that was reset to the origin rather than held would show.
  GameObject* object = Box("Slider", Vec3(1.0f, 50.0f, 2.0f), Vec3(1.0f), Motion::Dynamic);
  Rigidbody& body = Body(object);
  body.SetConstraints(c.constraints);
  body.AddForce(c.push, ForceMode::VelocityChange);
  const Vec3 start = object->transform()->position();
  Step(25);
  const Vec3 end = object->transform()->position();
  EXPECT_NEAR(end[c.frozenAxis], start[c.frozenAxis], 1e-5f);
  // Holding the position is not enough: the velocity along the axis must be gone too, or it would
  // take effect once the axis is freed.
  EXPECT_NEAR(body.velocity()[c.frozenAxis], 0.0f, 1e-6f);
  // In 25 steps gravity moves a free y axis about 1.28 down and a push of 5 moves x by 2.5; the
  // absolute value covers both directions.
  EXPECT_GT(std::fabs(end[c.freeAxis] - start[c.freeAxis]), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, ConstraintTest,
    ::testing::Values(FreezeCase{"X", RigidbodyConstraints::FreezePositionX, Vec3(5.0f, 0.0f, 0.0f), 0, 1},
                      FreezeCase{"Y", RigidbodyConstraints::FreezePositionY, Vec3(5.0f, 0.0f, 0.0f), 1, 0},
                      FreezeCase{"Z", RigidbodyConstraints::FreezePositionZ, Vec3(0.0f, 0.0f, 5.0f), 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, FrozenRotationIgnoresTorque) {
  Rigidbody& body = FloatingBody("Wheel", Vec3(0.0f, 50.0f, 0.0f));
  body.SetConstraints(RigidbodyConstraints::FreezeRotationY);
  // Turning about z as well shows that only the y axis is blocked. With no angular drag, z keeps
  // its full 2 after five steps.
  body.AddTorque(Vec3(0.0f, 5.0f, 2.0f), ForceMode::VelocityChange);
  Step(5);
  EXPECT_NEAR(body.angularVelocity().y, 0.0f, 1e-6f);
  EXPECT_NEAR(body.angularVelocity().z, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFromTheCentreWeakerWithDistance) {
  Rigidbody& near = FloatingBody("Near", Vec3(1.0f, 0.0f, 0.0f));
  Rigidbody& farther = FloatingBody("Farther", Vec3(0.0f, 0.0f, -3.0f));
  Rigidbody& outside = FloatingBody("Outside", Vec3(0.0f, 6.0f, 0.0f));
  for (Rigidbody* body : {&near, &farther, &outside})
    body->AddExplosionForce(10.0f, Vec3(0.0f), 5.0f, 0.0f, ForceMode::Impulse);

  // The push fades linearly with the distance to the body's centre: 10 * (1 - 1/5) = 8 here and 10
  // * (1 - 3/5) = 4 for the farther one. A mass of 1 makes impulse and velocity equal.
  EXPECT_NEAR(near.velocity().x, 10.0f * (1.0f - 1.0f / 5.0f), 1e-4f);
  EXPECT_NEAR(near.velocity().y, 0.0f, 1e-6f);
  EXPECT_NEAR(farther.velocity().z, -10.0f * (1.0f - 3.0f / 5.0f), 1e-4f);
  EXPECT_GT(glm::length(near.velocity()), glm::length(farther.velocity()));
  // At 6 units the body lies beyond the radius of 5 and gets exactly nothing.
  EXPECT_EQ(outside.velocity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, ExplosionUpwardsModifierLifts) {
  Rigidbody& body = FloatingBody("Crate", Vec3(2.0f, 0.0f, 0.0f));
  body.AddExplosionForce(10.0f, Vec3(0.0f), 10.0f, 2.0f, ForceMode::Impulse);
  // Rules out two zeros, which would satisfy the equality on the next line.
  EXPECT_GT(body.velocity().x, 0.0f);
  EXPECT_NEAR(body.velocity().y, body.velocity().x, 1e-4f);  // seen from 2 units below: 45 degrees
}

TEST_F(RigidbodyTest, SleepsUntilWokenOrPushed) {
  Rigidbody& body = FloatingBody("Sleeper", Vec3(0.0f, 50.0f, 0.0f));
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  Step(3);
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  // Asleep again, so that the next wake-up can only come from the push.
  body.Sleep();
  body.AddForce(Vec3(1.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
  EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsAndKeepsTheVelocity) {
  Rigidbody& body = FloatingBody("Blink", Vec3(0.0f, 50.0f, 0.0f));
  body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
  Step(1);
  body.transform()->SetPosition(Vec3(30.0f, 50.0f, 0.0f));
  Step(1);
  // The step takes up the new position first and then moves on by 1 * 0.02.
  EXPECT_NEAR(body.transform()->position().x, 30.02f, 1e-4f);
  // The jump of nearly 30 units is not read as motion, which would come to about 1500 units per
  // second.
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicMovePositionMovesAtTheNextStepWithTheMatchingVelocity) {
  GameObject* lift = Box("Lift", Vec3(0.0f), Vec3(1.0f), Motion::Kinematic);
  Rigidbody& body = Body(lift);
  Step(1);
  body.MovePosition(Vec3(0.0f, 0.1f, 0.0f));
  // The call only notes a target; the transform stays where it is until the step.
  EXPECT_NEAR(lift->transform()->position().y, 0.0f, 1e-6f);
  Step(1);
  EXPECT_NEAR(lift->transform()->position().y, 0.1f, 1e-5f);
  // The velocity follows from the move: 0.1 units in 0.02 s.
  EXPECT_NEAR(body.velocity().y, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesDynamicOnes) {
  Ground();
  GameObject* pusher = Box("Pusher", Vec3(-3.0f, 0.5f, 0.0f), Vec3(1.0f), Motion::Kinematic);
  pusher->AddComponent<TransformMover>()->velocity = Vec3(2.0f, 0.0f, 0.0f);
  GameObject* crate = Box("Crate", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Step(100);  // the pusher ends at x = 1
  // The pusher's front face ends at 1.5, so a crate with half a unit on each side should be near
  // 2; 1.8 allows for some overlap.
  EXPECT_GT(crate->transform()->position().x, 1.8f);
}

TEST_F(RigidbodyTest, BecomingKinematicStopsTheFall) {
  GameObject* stone = Box("Stone", Vec3(0.0f, 50.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Step(10);
  Body(stone).SetIsKinematic(true);
  const float y = stone->transform()->position().y;
  Step(10);
  // Exact equality holds because a kinematic body that nobody moves is not integrated at all.
  EXPECT_EQ(stone->transform()->position().y, y);
  Body(stone).SetIsKinematic(false);
  Step(10);
  EXPECT_LT(stone->transform()->position().y, y);
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithAMessage) {
  Rigidbody& body = FloatingBody("Odd", Vec3(0.0f, 50.0f, 0.0f), 3.0f);
  body.SetMass(0.0f);
  body.SetDrag(-1.0f);
  EXPECT_EQ(body.mass(), 3.0f);
  EXPECT_EQ(body.drag(), 0.0f);
  // The message names the object, the field, the refused value and the one kept, so a change of
  // wording in the setter must be matched here.
  EXPECT_TRUE(log().Contains("Rigidbody on \"Odd\": field \"mass\": must be above 0, found 0; keeping 3"));
  EXPECT_TRUE(log().Contains("Rigidbody on \"Odd\": field \"drag\": must be at least 0, found -1; keeping 0"));
  body.SetVelocity(Vec3(std::nanf(""), 0.0f, 0.0f));
  // NaN equals nothing, so this would fail if the bad velocity had been stored.
  EXPECT_EQ(body.velocity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, BodyComingBackFromThePoolStartsStill) {
  Rigidbody& body = FloatingBody("Pooled", Vec3(0.0f, 50.0f, 0.0f));
  body.SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  Step(2);
  body.gameObject()->SetActive(false);
  body.SetVelocity(Vec3(0.0f, 0.0f, 2.0f));  // handed over when it comes back
  body.gameObject()->SetActive(true);
  // The old velocity of 3 along x was dropped with the deactivation, and only the one set while
  // off comes back.
  EXPECT_EQ(body.velocity(), Vec3(0.0f, 0.0f, 2.0f));
  body.gameObject()->SetActive(false);
  body.gameObject()->SetActive(true);
  // A velocity set while off is handed over once, so another round trip without a new one starts
  // at rest, even with no step in between.
  EXPECT_EQ(body.velocity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, DisabledBodyLeavesTheWorldAndItsColliderStaysAsAStatic) {
  Ground();
  GameObject* crate = Box("Crate", Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Step(10);
  // Only the component goes off. The object stays active, so its box remains registered and is
  // rebuilt without a body.
  Body(crate).SetEnabled(false);
  const float y = crate->transform()->position().y;
  Step(20);
  EXPECT_EQ(crate->transform()->position().y, y);
  EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(world().bodyCount(), 0);
  // The ground and the crate's box, which now hangs in mid-air as a static.
  EXPECT_EQ(world().colliderCount(), 2);
}

}  // namespace
}  // namespace platform
