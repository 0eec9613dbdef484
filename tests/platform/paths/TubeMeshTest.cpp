/*
 * Sweeps an eight-sided tube along a straight path and a circle, then checks its counts, bounds,
 * radius, facing and error reporting. Build lays down one ring per path vertex, and the tests find
 * a vertex by ring number times ring size. A ring holds sides + 1 vertices because the first
 * position is repeated to let u run from 0 to 1.
 */
#include "platform/paths/TubeMesh.h"

#include <gtest/gtest.h>

#include <string>

#include "PathTestShapes.h"
#include "platform/paths/BezierPath.h"

namespace platform {
namespace {

using paths_test::BoundsOf;
using paths_test::ExpectNear;
using paths_test::ExpectUnitNormalsAndWinding;
using paths_test::MakeCircle;

// A straight pipe of length 10 along +z, cut into 1-unit pieces: 11 rings.
class TubeMeshTest : public ::testing::Test {
 protected:
  VertexPath straight_{BezierPath({{0, 0, 0}, {0, 0, 10}}), VertexPathSettings{1.0f, 1.0f}};
  TubeMesh tube_;

  void SetUp() override {
    ASSERT_EQ(straight_.vertexCount(), 11u);
    tube_.radius = 1.0f;
    // Eight sides starting straight up put vertices on both the x and y axes, so the bounds reach
    // the full radius in both directions.
    tube_.sides = 8;
  }
};

TEST_F(TubeMeshTest, CountsAndBoundsOfAStraightPipe) {
  const MeshData mesh = tube_.Build(straight_);
  ASSERT_TRUE(tube_.lastError().empty()) << tube_.lastError();
  const std::size_t n = straight_.vertexCount();
  // Nine vertices per ring give 11 * 9 = 99, and eight quads between neighbouring rings give 2 * 8
  // * 10 = 160 triangles.
  EXPECT_EQ(mesh.positions.size(), n * 9);
  EXPECT_EQ(mesh.TriangleCount(), 2 * 8 * (n - 1));
  const auto bounds = BoundsOf(mesh);
  ExpectNear({-1, -1, 0}, bounds.min, 1e-5f, "min");
  ExpectNear({1, 1, 10}, bounds.max, 1e-5f, "max");
  // The first ring vertex is straight above the path, the next turns to the right (+x).
  ExpectNear({0, 1, 0}, mesh.positions[0], 1e-6f);
  EXPECT_GT(mesh.positions[1].x, 0.0f);
  EXPECT_NEAR(mesh.uvs[8].x, 1.0f, 0.0f);
  EXPECT_NEAR(mesh.uvs[9 * 10].y, 10.0f, 1e-5f);
}

TEST_F(TubeMeshTest, WallKeepsItsRadiusAndFacesTheChosenSide) {
  const VertexPath loop(MakeCircle(10.0f));
  for (const bool inside : {false, true}) {
    tube_.insideFaces = inside;
    const MeshData mesh = tube_.Build(loop);
    ExpectUnitNormalsAndWinding(mesh);
    const PathSamples& s = loop.samples(PathSpace::Local);
    const std::uint32_t ring = 9;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
      for (std::uint32_t k = 0; k < ring; ++k) {
        const std::size_t v = i * ring + k;
        // The offset from the path point to the wall is compared with the normal, so insideFaces
        // may flip the normals and winding but must leave the radius and ring plane alone.
        const Vec3 out = mesh.positions[v] - s.points[i];
        ASSERT_NEAR(glm::length(out), 1.0f, 1e-4f);
        ASSERT_NEAR(glm::dot(out, s.tangents[i]), 0.0f, 1e-4f);
        ASSERT_GT(glm::dot(out, mesh.normals[v]) * (inside ? -1.0f : 1.0f), 0.99f);
      }
    }
  }
}

TEST_F(TubeMeshTest, BadFieldsGiveAnEmptyMeshAndAMessage) {
  struct Case {
    float radius;
    int sides;
    float repeat;
    const char* mentions;
  };
  // Each row spoils one field and sets the other two to usable values, so the message must name
  // the culprit. Two sides cannot enclose a volume, and 5000 lies beyond the accepted maximum.
  for (const Case& c : {Case{0, 8, 1, "radius"}, Case{1, 2, 1, "sides"}, Case{1, 5000, 1, "sides"},
                        Case{1, 8, -1, "textureRepeatLength"}}) {
    tube_.radius = c.radius;
    tube_.sides = c.sides;
    tube_.textureRepeatLength = c.repeat;
    EXPECT_TRUE(tube_.Build(straight_).empty()) << c.mentions;
    EXPECT_NE(tube_.lastError().find(c.mentions), std::string::npos) << tube_.lastError();
  }
}

}  // namespace
}  // namespace platform
