/*
 * Builds road meshes from a straight 10-unit path and from a circle, then checks counts, bounds,
 * normals, winding, texture coordinates, space and error reporting. The fixture rebuilds the path
 * and a road of known size for each test; a test changes a field or two and calls Build again,
 * which reads the fields as they are at that moment. Results come back as the mesh, and the reason
 * for an empty one through lastError, so the message is read right after the Build it belongs to.
 */
#include "platform/paths/RoadMesh.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "PathTestShapes.h"
#include "platform/paths/BezierPath.h"

namespace platform {
namespace {

using paths_test::BoundsOf;
using paths_test::ExpectNear;
using paths_test::ExpectUnitNormalsAndWinding;
using paths_test::MakeCircle;

// A straight road of length 10 along +z, cut into 1-unit pieces: 11 vertices.
class RoadMeshTest : public ::testing::Test {
 protected:
  VertexPath straight_{BezierPath({{0, 0, 0}, {0, 0, 10}}), VertexPathSettings{1.0f, 1.0f}};
  RoadMesh road_;

  void SetUp() override {
    // The expected counts and the fixed vertex indices below rest on 11 path vertices, so a change
    // in sampling stops the test here.
    ASSERT_EQ(straight_.vertexCount(), 11u);
    road_.roadWidth = 2.0f;
    road_.thickness = 0.5f;
    road_.textureRepeatLength = 4.0f;
  }
};

TEST_F(RoadMeshTest, CountsFollowTheShape) {
  const std::size_t n = straight_.vertexCount();
  // With n = 11 this is 8 * 11 + 8 = 96 vertices and 8 * 10 + 4 = 84 triangles.
  const MeshData solid = road_.Build(straight_);
  EXPECT_EQ(solid.positions.size(), 8 * n + 8);  // rings and two end caps
  EXPECT_EQ(solid.TriangleCount(), 8 * (n - 1) + 4);

  // Zero thickness is valid and leaves a flat strip of 4 vertices per path vertex, here 44
  // vertices and 40 triangles.
  road_.thickness = 0.0f;
  const MeshData flat = road_.Build(straight_);
  EXPECT_EQ(flat.positions.size(), 4 * n);
  EXPECT_EQ(flat.TriangleCount(), 4 * (n - 1));

  // A closed road has no ends to cap.
  road_.thickness = 0.5f;
  const VertexPath loop(MakeCircle(10.0f));
  const MeshData ring = road_.Build(loop);
  EXPECT_EQ(ring.positions.size(), 8 * loop.vertexCount());
  // The loop's last path vertex repeats the first, so rows are joined just between neighbours and
  // no triangles wrap from last to first.
  EXPECT_EQ(ring.TriangleCount(), 8 * (loop.vertexCount() - 1));
  ExpectUnitNormalsAndWinding(ring);
}

TEST_F(RoadMeshTest, StraightRoadBoundsNormalsAndTexture) {
  const MeshData mesh = road_.Build(straight_);
  ASSERT_TRUE(road_.lastError().empty()) << road_.lastError();
  const auto bounds = BoundsOf(mesh);
  ExpectNear({-1.0f, -0.5f, 0.0f}, bounds.min, 1e-5f, "min");
  ExpectNear({1.0f, 0.0f, 10.0f}, bounds.max, 1e-5f, "max");
  ExpectUnitNormalsAndWinding(mesh);
  // The top faces up (+y), its left edge at -x; v is the distance over the repeat length.
  ExpectNear({0, 1, 0}, mesh.normals[0], 1e-6f, "top normal");
  // A solid road has 8 vertices per path vertex, so 8 * 10 starts the last row; the vertex after
  // it is the right edge, where u is 1.
  ExpectNear({-1, 0, 10.0f}, mesh.positions[8 * 10], 1e-5f, "top left at the end");
  EXPECT_NEAR(mesh.uvs[8 * 10].y, 10.0f / 4.0f, 1e-5f);
  EXPECT_NEAR(mesh.uvs[8 * 10 + 1].x, 1.0f, 0.0f);
}

TEST_F(RoadMeshTest, WorldSpaceFollowsTheOwner) {
  straight_.SetLocalToWorld(glm::translate(glm::mat4(1.0f), Vec3(0, 5, 0)));
  const MeshData local = road_.Build(straight_);
  road_.space = PathSpace::World;
  const MeshData world = road_.Build(straight_);
  ASSERT_EQ(local.positions.size(), world.positions.size());
  for (std::size_t i = 0; i < local.positions.size(); ++i) {
    ExpectNear(local.positions[i] + Vec3(0, 5, 0), world.positions[i], 1e-5f);
  }
}

TEST_F(RoadMeshTest, BadFieldsGiveAnEmptyMeshAndAMessage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float width, thickness, repeat;
    const char* mentions;
  };
  // NaN needs its own row: it fails every ordered comparison, so a plain "width <= 0" test would
  // let it through.
  for (const Case& c : {Case{0, 0.5f, 1, "roadWidth"}, Case{nan, 0.5f, 1, "roadWidth"},
                        Case{2, -1, 1, "thickness"}, Case{2, 0.5f, 0, "textureRepeatLength"}}) {
    road_.roadWidth = c.width;
    road_.thickness = c.thickness;
    road_.textureRepeatLength = c.repeat;
    EXPECT_TRUE(road_.Build(straight_).empty()) << c.mentions;
    EXPECT_NE(road_.lastError().find(c.mentions), std::string::npos) << road_.lastError();
  }
  // Fresh fields clear the zero repeat length and the old message, so the error can come just from
  // the path that was never built.
  road_ = RoadMesh{};
  EXPECT_TRUE(road_.Build(VertexPath()).empty());
  EXPECT_FALSE(road_.lastError().empty());
}

}  // namespace
}  // namespace platform
