// Bounds: the one box type of meshes, renderers and colliders. This file includes a collider
// header and a renderer header together, which must compile, and checks that both kinds of
// component describe the same cube with the same box.

#include <cmath>
#include <ostream>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Compares each component with a small tolerance, because turning a box goes through sines and
// cosines that leave rounding errors.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---- A cube seen by its renderer and by its collider ----

struct PoseCase {
  // Also becomes the suffix of the generated test name, so it may hold only letters, digits and
  // underscores and must be unique in the suite.
  const char* name;
  Vec3 position;
  // Angles about x, y and z in the order Euler takes them.
  Vec3 eulerDegrees;
  Vec3 scale;
  Vec3 extents;  // of the world box
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
  // raw bytes.
  friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter without a second test base class, since EngineFixture
// already supplies one. The unqualified testing is the platform's own namespace, so GoogleTest's
// has to be written with the leading colons.
class RendererAndColliderBoundsTest : public testing::EngineFixture, public ::testing::WithParamInterface<PoseCase> {
 protected:
  // The component types are registered here so that they are known before a test body adds any of
  // them.
  RendererAndColliderBoundsTest() {
    RegisterRender(engine().registry());
    RegisterPhysics(engine().registry());
  }
};

// The renderer's box is checked against hand-computed numbers first and the collider's against the
// renderer's afterwards, so a failure tells whether the box itself is wrong or the two disagree.
TEST_P(RendererAndColliderBoundsTest, AgreeOnTheBoxOfOneCube) {
  const PoseCase& c = GetParam();
  GameObject* cube = Create("Cube");
  cube->transform()->SetPosition(c.position);
  cube->transform()->SetRotation(Euler(c.eulerDegrees.x, c.eulerDegrees.y, c.eulerDegrees.z));
  cube->transform()->SetLocalScale(c.scale);
  // The mesh is set before the renderer's bounds are read, as the renderer has no size of its own
  // here.
  cube->AddComponent<MeshFilter>()->mesh = PrimitiveType::Cube;
  const Bounds seen = cube->AddComponent<MeshRenderer>()->bounds();
  const Bounds felt = cube->AddComponent<BoxCollider>()->bounds();  // a unit box, like the mesh

  ExpectNear(seen.center, c.position);
  ExpectNear(seen.extents, c.extents);
  ExpectNear(felt.center, seen.center);
  ExpectNear(felt.extents, seen.extents);
  EXPECT_TRUE(seen.Intersects(felt));
}

// Half the width of a unit square turned by 45 degrees: 0.5 * cos 45 + 0.5 * sin 45, about 0.707.
const float kHalfDiagonal = std::sqrt(2.0f) * 0.5f;

// World extents are half sizes along the world axes. A 2 by 1 by 1 cube has extents (1, 0.5, 0.5),
// and a quarter turn about y swaps x and z to give (0.5, 0.5, 1). A scale of -2 must give an
// extent of 1, not -1, or the box would be inside out.
INSTANTIATE_TEST_SUITE_P(
    Poses, RendererAndColliderBoundsTest,
    ::testing::Values(PoseCase{"Placed", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
                      PoseCase{"Scaled", {0, 0, 0}, {0, 0, 0}, {2, 4, 6}, {1, 2, 3}},
                      PoseCase{"TurnedAQuarter", {0, 0, 0}, {0, 90, 0}, {2, 1, 1}, {0.5f, 0.5f, 1}},
                      PoseCase{"TurnedAnEighth", {-4, 0, 1}, {0, 45, 0}, {1, 1, 1}, {kHalfDiagonal, 0.5f, kHalfDiagonal}},
                      PoseCase{"MirroredByANegativeScale", {0, 1, 0}, {0, 0, 0}, {-2, 1, 1}, {1, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The operations ----

TEST(BoundsTest, CornersInEitherOrderAndNegativeSizesGiveTheSameBox) {
  // The y values are given high before low, 0 and then -2, and must be sorted for each axis on its
  // own. The centre is halfway between the corners: (-1 + 3) / 2 = 1, (0 - 2) / 2 = -1 and (2 + 4)
  // / 2 = 3.
  const Bounds a = Bounds::FromMinMax(Vec3(-1, 0, 2), Vec3(3, -2, 4));
  ExpectNear(a.min(), Vec3(-1, -2, 2));
  ExpectNear(a.max(), Vec3(3, 0, 4));
  ExpectNear(a.center, Vec3(1, -1, 3));
  ExpectNear(a.size(), Vec3(4, 2, 2));
  // The sizes -4 and -2 count by their magnitude, which gives the extents (2, 1, 1) of the box
  // above.
  const Bounds b = Bounds::FromCenterSize(Vec3(1, -1, 3), Vec3(-4, 2, -2));
  ExpectNear(b.extents, a.extents);
  ExpectNear(b.center, a.center);
}

struct PointCase {
  const char* name;
  Vec3 point;
  bool inside;
  friend void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }
};

class BoundsContainsTest : public ::testing::TestWithParam<PointCase> {};

// A point on a face or corner is inside, so the comparisons have to be inclusive at both ends.
TEST_P(BoundsContainsTest, CountsTheSurfaceAsInside) {
  const Bounds box = Bounds::FromMinMax(Vec3(0, 0, 0), Vec3(2, 1, 1));
  EXPECT_EQ(box.Contains(GetParam().point), GetParam().inside);
}

// The last point fits in x and y and fails in z alone, which catches a test that leaves out an
// axis or accepts a point after two matches.
INSTANTIATE_TEST_SUITE_P(Points, BoundsContainsTest,
                         ::testing::Values(PointCase{"Centre", {1, 0.5f, 0.5f}, true},
                                           PointCase{"Corner", {2, 1, 1}, true},
                                           PointCase{"OnAFace", {0, 0.5f, 0.5f}, true},
                                           PointCase{"JustOutsideAlongX", {2.001f, 0.5f, 0.5f}, false},
                                           PointCase{"InsideTwoAxesOnly", {1, 0.5f, -0.1f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes overlap only if their ranges meet on all three axes; sharing a face at x = 1 is enough,
// while a gap of 0.01 along z alone separates them.
TEST(BoundsTest, IntersectsWhenTouchingButNotWhenApartOnOneAxis) {
  const Bounds box = Bounds::FromMinMax(Vec3(0), Vec3(1));
  EXPECT_TRUE(box.Intersects(Bounds::FromMinMax(Vec3(1, 0, 0), Vec3(2, 1, 1))));        // face to face
  EXPECT_TRUE(box.Intersects(Bounds::FromMinMax(Vec3(0.5f), Vec3(0.6f))));              // inside
  EXPECT_FALSE(box.Intersects(Bounds::FromMinMax(Vec3(0, 0, 1.01f), Vec3(1, 1, 2))));  // apart along z
}

// Encapsulated returns a new box and leaves its own as it was, so each check here starts again
// from the same unit box.
TEST(BoundsTest, EncapsulatedGrowsOnlyAsFarAsNeeded) {
  const Bounds box = Bounds::FromMinMax(Vec3(0), Vec3(1));
  // The point pushes the upper x to 3 and the lower z to -1; its y of 0.5 is already covered, so
  // that axis keeps 0 to 1.
  const Bounds withPoint = box.Encapsulated(Vec3(3, 0.5f, -1));
  ExpectNear(withPoint.min(), Vec3(0, 0, -1));
  ExpectNear(withPoint.max(), Vec3(3, 1, 1));
  ExpectNear(box.Encapsulated(Vec3(0.5f)).extents, box.extents);  // a point inside changes nothing
  // The other box lies apart from this one, so the result also spans the gap between x = -1 and 0.
  const Bounds both = box.Encapsulated(Bounds::FromMinMax(Vec3(-2, 0.2f, 0.2f), Vec3(-1, 0.3f, 0.3f)));
  ExpectNear(both.min(), Vec3(-2, 0, 0));
  ExpectNear(both.max(), Vec3(1, 1, 1));
}

TEST(BoundsTest, TransformedHoldsTheTurnedScaledAndMovedBox) {
  const Bounds local = Bounds::FromCenterSize(Vec3(1, 0, 0), Vec3(2, 1, 1));
  // Each glm call multiplies on the right, so a point meets the steps in reverse order of writing:
  // scaled first, then turned, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), Vec3(10, 0, 0));
  m = glm::rotate(m, glm::radians(90.0f), Vec3(0, 0, 1));
  m = glm::scale(m, Vec3(2.0f));
  const Bounds world = local.Transformed(m);
  // The centre (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), moved to (10, 2, 0); the
  // long side now runs along y.
  ExpectNear(world.center, Vec3(10, 2, 0));
  // The local extents (1, 0.5, 0.5) double to (2, 1, 1), and the quarter turn about z swaps x and
  // y.
  ExpectNear(world.extents, Vec3(1, 2, 1));
}

}  // namespace
}  // namespace platform
