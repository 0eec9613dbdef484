// The world itself: its step, gravity, and the ray and sphere queries.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::Motion;

// Builds small scenes with the fixture's helpers, then either queries the world straight away or
// runs fixed steps of 0.02 s and reads the figures of the last one. Queries need no step first:
// they take in objects created or moved since the last step. Unlike the tests for batched
// building, nothing stands in the scene until a test puts it there, so collider counts and hits
// come from its own objects.
class PhysicsWorldTest : public testing::PhysicsFixture {};

TEST_F(PhysicsWorldTest, OneWorldPerEngineFoundThroughOf) {
  EXPECT_EQ(&PhysicsWorld::Of(engine()), engine().GetSystem<PhysicsWorld>());
  EXPECT_EQ(world().gravity(), Vec3(0.0f, -9.81f, 0.0f));
  EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -9.81f, 0.0f));
}

TEST_F(PhysicsWorldTest, GravityCanChangeAndWakesSleepers) {
  Ground();
  GameObject* crate = Box("Crate", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  // The crate must really be asleep here, or the wake check after the gravity change would pass
  // without proving anything.
  ASSERT_TRUE(RunUntil([&] { return Body(crate).IsSleeping(); }, 1000, kStep));
  Physics::SetGravity(Vec3(0.0f, 9.81f, 0.0f));
  EXPECT_FALSE(Body(crate).IsSleeping());
  Step(25);
  // Semi-implicit steps lift it by 9.81 * 0.02² * (25 * 26 / 2), about 1.28, so from 0.5 to about
  // 1.78.
  EXPECT_GT(crate->transform()->position().y, 1.5f);
  // A gravity with a NaN component is refused and the previous one stays.
  world().SetGravity(Vec3(std::nanf(""), 0.0f, 0.0f));
  EXPECT_EQ(world().gravity(), Vec3(0.0f, 9.81f, 0.0f));
}

TEST_F(PhysicsWorldTest, BodyWithoutGravityDoesNotFall) {
  GameObject* balloon = Ball("Balloon", Vec3(0.0f, 5.0f, 0.0f), 0.5f, Motion::Dynamic);
  Body(balloon).SetUseGravity(false);
  Step(50);
  EXPECT_EQ(balloon->transform()->position().y, 5.0f);
}

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestColliderAndSeesNewObjectsAtOnce) {
  GameObject* near = Box("Near", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  Box("Far", Vec3(0.0f, 0.0f, 10.0f), Vec3(1.0f));
  GameObject* ghost = Box("Ghost", Vec3(0.0f, 0.0f, 2.0f), Vec3(1.0f), Motion::Static, true);

  RaycastHit hit;
  // The direction has length 2, yet distances stay in world units: the near face is at 5 - 0.5 =
  // 4.5. The last argument leaves out triggers, so the ray passes through the ghost.
  ASSERT_TRUE(world().Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 2.0f), 100.0f, hit, false));
  EXPECT_EQ(hit.collider.Get(), near->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.transform.Get(), near->transform());
  EXPECT_TRUE(hit.rigidbody.IsEmpty());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), hit));
  // Triggers count by default, so the ghost's face at z = 1.5 comes first.
  EXPECT_EQ(hit.collider.Get(), ghost->GetComponent<BoxCollider>());

  // Three ways to miss: a range that ends before 4.5, a direction of zero length, and a ray with
  // nothing in its way.
  EXPECT_FALSE(world().Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 4.0f, hit, false));
  EXPECT_FALSE(world().Raycast(Vec3(0.0f), Vec3(0.0f), 100.0f, hit));
  EXPECT_FALSE(world().Raycast(Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f), 100.0f, hit));
  // A miss leaves no collider from the earlier hit behind.
  EXPECT_TRUE(hit.collider.IsEmpty());
}

TEST_F(PhysicsWorldTest, QueriesNameTheChildColliderOfACompoundBody) {
  GameObject* cart = Create("Cart");
  cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
  std::vector<Collider*> parts;
  for (int i = 0; i < 3; ++i) {
    GameObject* part = Create("Part" + std::to_string(i), cart->transform());
    part->transform()->SetLocalPosition(Vec3(3.0f * static_cast<float>(i), 0.0f, 0.0f));
    parts.push_back(part->AddComponent<BoxCollider>());
  }
  // Moving the parent after the colliders were added carries all three parts along, to x = 0, 3
  // and 6 at z = 10.
  cart->transform()->SetPosition(Vec3(0.0f, 0.0f, 10.0f));

  RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vec3(6.0f, 5.0f, 10.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, hit));
  EXPECT_EQ(hit.collider.Get(), parts[2]);
  EXPECT_EQ(hit.rigidbody.Get(), cart->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  EXPECT_THAT(world().OverlapSphere(Vec3(3.0f, 0.0f, 10.0f), 0.2f), ElementsAre(parts[1]));
  // The sphere spans x from 0.4 to 2.6 and so just reaches the faces at 0.5 and 2.5.
  EXPECT_THAT(world().OverlapSphere(Vec3(1.5f, 0.0f, 10.0f), 1.1f), ElementsAre(parts[0], parts[1]));
}

TEST_F(PhysicsWorldTest, OverlapSphereListsCollidersInRegistrationOrder) {
  Collider* b = Box("B", Vec3(1.0f, 0.0f, 0.0f), Vec3(1.0f))->GetComponent<Collider>();
  Collider* a = Ball("A", Vec3(-1.0f, 0.0f, 0.0f), 0.5f, Motion::Static, true)->GetComponent<Collider>();
  Collider* c = Box("C", Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f), Motion::Dynamic)->GetComponent<Collider>();
  Box("Away", Vec3(10.0f, 0.0f, 0.0f), Vec3(1.0f));

  // Each of the three comes within 0.5 of the origin, so only the order of creation can explain
  // the order of the list.
  EXPECT_THAT(Physics::OverlapSphere(Vec3(0.0f), 0.8f), ElementsAre(b, a, c));
  EXPECT_THAT(world().OverlapSphere(Vec3(0.0f), 0.8f, false), ElementsAre(b, c));
  EXPECT_TRUE(world().OverlapSphere(Vec3(0.0f), -1.0f).empty());
}

TEST_F(PhysicsWorldTest, StepFiguresCountBodiesPairsAndEvents) {
  Ground();
  for (int i = 0; i < 3; ++i) Box("Crate", Vec3(2.0f * static_cast<float>(i), 0.5f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Step(1);
  const PhysicsStepStats& stats = world().lastStep();
  EXPECT_EQ(stats.bodies, 3);
  EXPECT_EQ(stats.colliders, 4);
  EXPECT_EQ(stats.touchingPairs, 3);
  // An enter event is counted once per pair, though both objects have a recorder. The crates stand
  // one unit apart, so each touches only the ground.
  EXPECT_EQ(stats.enterEvents, 3);
  Step(1);
  EXPECT_EQ(world().lastStep().touchingPairs, 3);
  EXPECT_EQ(world().lastStep().enterEvents, 0);
}

}  // namespace
}  // namespace platform
