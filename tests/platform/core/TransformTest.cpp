// Poses, Euler conventions and the hierarchy.

#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

// Fixes the engine's rotation conventions and then how transforms in a parent chain work out their
// poses. The Euler tests use the bare quaternion functions; the others build small hierarchies
// through EngineFixture, change one transform and read the effect from another. Vectors are
// compared here component by component, within a tolerance that absorbs float rounding.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EulerTest, AxesTurnTheWayOfALeftHandedFrame) {
  ExpectNear(Euler(90, 0, 0) * Vec3(0, 0, 1), {0, -1, 0});  // pitch down
  ExpectNear(Euler(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0});   // yaw right
  ExpectNear(Euler(0, 0, 90) * Vec3(1, 0, 0), {0, 1, 0});   // roll left
}

TEST(EulerTest, AnglesApplyZThenXThenY) {
  // Pitch comes first and takes +z to (0, -1, 0), which the yaw about y leaves alone. In the other
  // order the yaw would give (1, 0, 0), and the pitch about x would leave that.
  ExpectNear(Euler(90, 90, 0) * Vec3(0, 0, 1), {0, -1, 0});
  // Roll comes before yaw: +x goes to +y, the yaw axis, and stays there. Yaw first would end at
  // (0, 0, -1).
  ExpectNear(Euler(0, 90, 90) * Vec3(1, 0, 0), {0, 1, 0});
  // A quaternion product applies its rightmost factor first, so this reads z, x, y from right to
  // left.
  const Quat composed = AngleAxis(30, {0, 1, 0}) * AngleAxis(20, {1, 0, 0}) * AngleAxis(10, {0, 0, 1});
  EXPECT_LT(Angle(Euler(20, 30, 10), composed), 1e-3f);
}

struct EulerCase {
  Vec3 in;
  Vec3 out;  // what reading back gives
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360AndTheSameRotation) {
  const Quat q = Euler(GetParam().in);
  const Vec3 back = ToEuler(q);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(back[i], 0.0f);
    EXPECT_LT(back[i], 360.0f);
  }
  // Several triples of angles name one rotation, so the rotation is compared first and the exact
  // triple after it.
  EXPECT_LT(Angle(Euler(back), q), 0.01f);
  ExpectNear(back, GetParam().out, 0.01f);
}

// Pitch reads back within 90 degrees of level, so 100 becomes 80 with yaw and roll turned by 180,
// and -30 becomes 330. At pitch 90 or 270, yaw and roll turn about the same line; those rows
// expect the whole turn in yaw and a roll of 0.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                                           EulerCase{{-30, 0, 0}, {330, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{0, 0, 370}, {0, 0, 10}}, EulerCase{{100, 0, 0}, {80, 180, 180}},
                                           EulerCase{{90, 40, 0}, {90, 40, 0}}, EulerCase{{270, 10, 0}, {270, 10, 0}},
                                           EulerCase{{10, 200, 300}, {10, 200, 300}}));

TEST_F(EngineFixture, WorldAndLocalPosesFollowTheParent) {
  Transform* parent = Create("Parent")->transform();
  Transform* child = Create("Child", parent)->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  child->SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the yaw of 90 makes it
  // (2, 0, 0), and the parent's position brings it to (12, 0, 0).
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(child->forward(), {1, 0, 0});
  ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // A direction takes the rotation only: its length stays 1 although the parent's scale is 2.
  ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  ExpectNear(child->lossyScale(), {2, 2, 2});

  child->SetPosition({10, 0, 4});
  // The inverse path: the offset from the parent is (0, 0, 4), undoing the yaw gives (-4, 0, 0),
  // and halving for the scale gives (-2, 0, 0).
  ExpectNear(child->localPosition(), {-2, 0, 0});

  const auto before = child->version();
  parent->SetPosition({0, 0, 0});
  EXPECT_NE(child->version(), before) << "moving a parent changes the child's world pose";
  ExpectNear(child->position(), {0, 0, 4});
}

// The world-to-local matrix is kept between asks: each kind of change above or at a
// transform must make the next ask work it out again.
TEST_F(EngineFixture, TheKeptInverseFollowsEveryChangeAboveOrAtTheTransform) {
  Transform* root = Create("Root")->transform();
  Transform* middle = Create("Middle", root)->transform();
  Transform* leaf = Create("Leaf", middle)->transform();
  // Both matrices are asked for anew after each change. An inverse kept from before the change
  // would not multiply with the new matrix to the identity.
  const auto expectInverse = [&](const char* after) {
    SCOPED_TRACE(after);
    const glm::mat4 product = leaf->worldToLocalMatrix() * leaf->localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-4f);
    ExpectNear(leaf->InverseTransformPoint(leaf->TransformPoint({1, 2, 3})), {1, 2, 3});
  };
  // This first ask also fills the kept inverse, so the changes that follow have an old one to
  // outdate.
  expectInverse("nothing moved");
  root->SetPosition({5, 0, 0});
  expectInverse("the root moved");
  middle->SetLocalEulerAngles({0, 90, 0});
  expectInverse("the middle turned");
  leaf->SetLocalScale({2, 1, 3});
  expectInverse("the leaf rescaled");
  leaf->SetParent(root, true);
  expectInverse("the leaf re-parented");
  root->SetPositionAndRotation({0, 1, 2}, Euler({10, 20, 30}));
  expectInverse("the root placed");
  // A child placed in world space goes through its parent's kept inverse.
  Transform* other = Create("Other", middle)->transform();
  other->SetPosition({3, 4, 5});
  ExpectNear(other->position(), {3, 4, 5});
}

TEST_F(EngineFixture, SetParentKeepsWorldPoseOrLocalValues) {
  Transform* container = Create("Container")->transform();
  container->SetPosition({0, 5, 0});
  container->SetEulerAngles({0, 180, 0});
  Transform* item = Create("Item")->transform();
  item->SetPosition({1, 0, 0});

  item->SetParent(container, true);
  ExpectNear(item->position(), {1, 0, 0});
  // The offset (1, -5, 0) from the container, with its half turn undone, has x negated: (-1, -5,
  // 0).
  ExpectNear(item->localPosition(), {-1, -5, 0});
  EXPECT_EQ(container->childCount(), 1);
  EXPECT_EQ(container->GetChild(0), item);

  // Leaving with the world pose kept makes the local position (1, 0, 0) again. Joining with false
  // then keeps those numbers, and the half turn and the height of 5 move the item to (-1, 5, 0).
  item->SetParent(nullptr, true);
  item->SetParent(container, false);
  ExpectNear(item->localPosition(), {1, 0, 0});
  ExpectNear(item->position(), {-1, 5, 0});

  container->SetParent(item);  // a cycle is refused
  EXPECT_EQ(container->parent(), nullptr);
}

TEST_F(EngineFixture, RotateRotateAroundAndLookAt) {
  Transform* t = Create("T")->transform();
  t->Rotate({0, 90, 0});
  ExpectNear(t->forward(), {1, 0, 0});
  t->Rotate({90, 0, 0}, Space::Self);  // about its own right axis, which now points to -z
  ExpectNear(t->forward(), {0, -1, 0});
  t->SetRotation(Identity());
  t->Rotate({0, 0, 1}, 90, Space::World);
  ExpectNear(t->right(), {0, 1, 0});

  t->SetRotation(Identity());
  t->SetPosition({1, 0, 0});
  // Both the position and the facing turn about the pivot: (1, 0, 0) swings to (0, 0, -1), and
  // forward goes from +z to +x.
  t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(t->position(), {0, 0, -1});
  ExpectNear(t->forward(), {1, 0, 0});

  t->SetPosition({0, 0, 0});
  t->LookAt(Vec3(0, 0, -5));
  ExpectNear(t->forward(), {0, 0, -1});
  ExpectNear(t->up(), {0, 1, 0});
}

TEST_F(EngineFixture, SiblingOrderAndDetach) {
  Transform* p = Create("P")->transform();
  Transform* a = Create("A", p)->transform();
  Transform* b = Create("B", p)->transform();
  Transform* c = Create("C", p)->transform();
  // The order goes from A, B, C to C, A, B, and moving B to index 0 then makes it B, C, A.
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  b->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0), b);
  p->SetPosition({3, 0, 0});
  p->DetachChildren();
  EXPECT_EQ(p->childCount(), 0);
  // Detaching keeps the world pose: A sat at its parent's origin, so it stays at (3, 0, 0).
  ExpectNear(a->position(), {3, 0, 0});
}

TEST_F(EngineFixture, ChildrenThatLeaveFromTheMiddleOrTheEndKeepTheOthersInOrder) {
  Transform* p = Create("P")->transform();
  Transform* other = Create("Other")->transform();
  std::vector<Transform*> kids;
  for (const char* name : {"A", "B", "C", "D", "E"}) kids.push_back(Create(name, p)->transform());
  kids[1]->SetParent(nullptr, false);  // from the middle
  kids[4]->SetParent(other, false);    // the last one
  kids[0]->SetParent(other, false);    // the first one
  ASSERT_EQ(p->childCount(), 2);
  EXPECT_EQ(p->GetChild(0), kids[2]);
  EXPECT_EQ(p->GetChild(1), kids[3]);
  // A new parent lists children in order of arrival, so E stands before A here.
  EXPECT_EQ(other->GetChild(0), kids[4]);
  EXPECT_EQ(other->GetChild(1), kids[0]);
  EXPECT_EQ(kids[1]->parent(), nullptr);
}

}  // namespace
}  // namespace platform
