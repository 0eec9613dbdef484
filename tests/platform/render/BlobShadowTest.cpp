// BlobShadow: the disc under a moving object, on the surface below it.

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Render.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

class BlobShadowTest : public testing::EngineFixture {
 protected:
  BlobShadowTest() {
    RegisterPhysics(engine().registry());
    RegisterRender(engine().registry());
    GameObject* ground = Create("Ground");
    // The box is 1 high and centred at -0.5, so its top is at y = 0. It reaches 20 units each way
    // in x and z, which puts an object at x = 100 beyond its edge.
    ground->transform()->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
    caster = Create("Caster");
    caster->transform()->SetPosition(Vec3(2, 3, 4));
    GameObject* shadow = Create("Shadow");
    shadow->transform()->SetLocalScale(Vec3(4, 1, 4));
    // The disc is a child, so BlobShadow can hide it while its own object stays active and goes on
    // looking for ground.
    disc = Create("Disc", shadow->transform());
    blob = shadow->AddComponent<BlobShadow>();
    blob->target = caster->transform();
    blob->fadeHeight = 6.0f;
  }
  GameObject* caster = nullptr;
  GameObject* disc = nullptr;
  BlobShadow* blob = nullptr;
};

TEST_F(BlobShadowTest, LiesOnTheSurfaceBelowItsTargetAndShrinksWithHeight) {
  RunFrames(1);
  ASSERT_TRUE(blob->grounded());
  const Vec3 at = blob->transform()->position();
  EXPECT_NEAR(at.x, 2.0f, 1e-4f);
  // The shadow lies 0.05 above the surface hit, here the ground's top at 0.
  EXPECT_NEAR(at.y, 0.05f, 1e-4f);
  EXPECT_NEAR(at.z, 4.0f, 1e-4f);
  // Shrinks linearly down to half size at fadeHeight. The caster is 3 above the ground with a
  // fadeHeight of 6, so the scale is 4 * (1 - 0.25) = 3. At a height of 20 the shrinking is
  // capped, giving 2.
  EXPECT_NEAR(blob->transform()->localScale().x, 4.0f * (1.0f - 0.5f * 3.0f / 6.0f), 1e-4f);
  EXPECT_TRUE(disc->activeSelf());
  caster->transform()->SetPosition(Vec3(2, 20, 4));
  RunFrames(1);
  EXPECT_NEAR(blob->transform()->localScale().x, 2.0f, 1e-4f) << "half size at fadeHeight and above";
}

TEST_F(BlobShadowTest, HidesItsDiscOverNothingAndShowsItAgainOverGround) {
  caster->transform()->SetPosition(Vec3(100, 3, 0));
  RunFrames(1);
  EXPECT_FALSE(blob->grounded());
  EXPECT_FALSE(disc->activeSelf());
  caster->transform()->SetPosition(Vec3(0, 3, 0));
  RunFrames(1);
  EXPECT_TRUE(disc->activeSelf());
}

TEST_F(BlobShadowTest, WithoutAColliderBelowItLiesOnTheFloorsPlane) {
  GameObject* carrier = Create("Carrier");
  // Far from the ground box, so nothing is hit and the floor's plane is used. The quarter turn
  // makes local and world axes differ, which is why the position is checked in the carrier's
  // space.
  carrier->transform()->SetPositionAndRotation(Vec3(100, 2, 0), Euler(0, 90, 0));
  blob->floor = carrier->transform();
  caster->transform()->SetParent(carrier->transform(), false);
  caster->transform()->SetLocalPosition(Vec3(3, 1.5f, 0));
  RunFrames(1);
  ASSERT_TRUE(blob->grounded());
  const Vec3 local = carrier->transform()->InverseTransformPoint(blob->transform()->position());
  EXPECT_NEAR(local.x, 3.0f, 1e-4f);
  EXPECT_NEAR(local.y, 0.05f, 1e-4f);
  EXPECT_NEAR(local.z, 0.0f, 1e-4f);
  EXPECT_NEAR(Angle(blob->transform()->rotation(), carrier->transform()->rotation()), 0.0f, 0.01f);
  caster->transform()->SetLocalPosition(Vec3(3, -1.0f, 0));
  RunFrames(1);
  EXPECT_FALSE(blob->grounded()) << "below the floor: hidden";
  EXPECT_FALSE(disc->activeSelf());
}

// Both boxes are nearer than the ground: the trigger is centred at 1.5, and the caster's own box
// spans y 2 to 4 around the point the shadow is measured from. Taking either for ground would lift
// the shadow above 0.05.
TEST_F(BlobShadowTest, TriggersAndTheTargetsOwnColliderAreNotTheGround) {
  GameObject* volume = Create("Volume");
  volume->transform()->SetPosition(Vec3(2, 1.5f, 4));
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  caster->AddComponent<BoxCollider>()->SetSize(Vec3(2, 2, 2));
  RunFrames(1);
  EXPECT_NEAR(blob->transform()->position().y, 0.05f, 1e-4f);
}

TEST_F(BlobShadowTest, TiltsWithASlope) {
  GameObject* ramp = Create("Ramp");
  // Centred right under the caster, between it and the ground, so the ramp is the first surface
  // below.
  ramp->transform()->SetPosition(Vec3(2, 1, 4));
  ramp->transform()->SetRotation(Euler(20, 0, 0));
  ramp->AddComponent<BoxCollider>()->SetSize(Vec3(6, 0.2f, 6));
  RunFrames(1);
  EXPECT_NEAR(Angle(blob->transform()->rotation(), Euler(20, 0, 0)), 0.0f, 0.5f);
}

}  // namespace
}  // namespace platform
