// Built-in meshes: their unit sizes, outward winding, unit normals; computed normals; the
// rounded slab's corners once scaled to a block.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

namespace platform {
namespace {

struct ShapeCase {
  PrimitiveType type;
  const char* name;
  Vec3 size;

  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class BuiltinMeshTest : public ::testing::TestWithParam<ShapeCase> {
 protected:
  const Mesh& mesh() { return *Mesh::Builtin(GetParam().type); }
};

TEST_P(BuiltinMeshTest, HasTheUnitSizeCentredOnTheOrigin) {
  const Bounds& b = mesh().bounds();
  EXPECT_NEAR(b.center.x, 0.0f, 1e-5f);
  EXPECT_NEAR(b.center.y, 0.0f, 1e-5f);
  EXPECT_NEAR(b.center.z, 0.0f, 1e-5f);
  EXPECT_NEAR(b.size().x, GetParam().size.x, 1e-4f);
  EXPECT_NEAR(b.size().y, GetParam().size.y, 1e-4f);
  EXPECT_NEAR(b.size().z, GetParam().size.z, 1e-4f);
  EXPECT_EQ(mesh().name(), GetParam().name);
}

TEST_P(BuiltinMeshTest, TrianglesFaceOutwardsWithMeshDataWinding) {
  const MeshData& d = mesh().data();
  ASSERT_FALSE(d.empty());
  ASSERT_EQ(d.indices.size() % 3, 0u);
  ASSERT_EQ(d.normals.size(), d.positions.size());
  for (std::size_t t = 0; t < d.indices.size(); t += 3) {
    const Vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]], c = d.positions[d.indices[t + 2]];
    // MeshData: counter-clockwise from outside in the left-handed frame, i.e. glm's cross
    // product points inwards. The vertex normals say where outside is.
    const Vec3 inward = glm::cross(b - a, c - a);
    const Vec3 outside = d.normals[d.indices[t]] + d.normals[d.indices[t + 1]] + d.normals[d.indices[t + 2]];
    ASSERT_LT(glm::dot(inward, outside), 0.0f) << "triangle " << t / 3;
  }
  for (const Vec3& n : d.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BuiltinMeshTest,
                         ::testing::Values(ShapeCase{PrimitiveType::Cube, "Cube", {1, 1, 1}},
                                           ShapeCase{PrimitiveType::Sphere, "Sphere", {1, 1, 1}},
                                           ShapeCase{PrimitiveType::Capsule, "Capsule", {1, 2, 1}},
                                           ShapeCase{PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}},
                                           ShapeCase{PrimitiveType::Quad, "Quad", {1, 1, 0}},
                                           ShapeCase{PrimitiveType::Plane, "Plane", {10, 0, 10}},
                                           ShapeCase{PrimitiveType::RoundedSlab, "RoundedSlab", {1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, QuadFacesMinusZAndPlaneFacesUp) {
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Quad)->data().normals.front(), Vec3(0, 0, -1));
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Plane)->data().normals.front(), Vec3(0, 1, 0));
}

// Scaled to the common block (4.8 x 0.24 x 1.2) the slab's upright corners are quarter
// circles of radius 0.24 whose normals point away from their centres, its top is flat and
// smaller than its bottom, and nothing reaches the box's corner edges.
TEST(MeshTest, TheRoundedSlabScaledToABlockHasRoundCornersAndABevelledTop) {
  const MeshData& d = Mesh::Builtin(PrimitiveType::RoundedSlab)->data();
  const Vec3 scale(4.8f, 0.24f, 1.2f);
  const Vec3 corner(2.4f - 0.24f, 0.0f, 0.6f - 0.24f);  // centre of the +x +z corner, scaled
  int cornerWalls = 0, tops = 0, bevels = 0;
  float topReach = 0.0f;
  for (std::size_t i = 0; i < d.positions.size(); ++i) {
    const Vec3 p = d.positions[i] * scale;
    // Normals go to the world as the renderer takes them: through the inverse scale.
    const Vec3 n = glm::normalize(d.normals[i] / scale);
    ASSERT_LT(std::fabs(p.x) + std::fabs(p.z) * 4.0f, 2.4f + 0.6f * 4.0f - 0.05f) << "vertex " << i << " on a box corner";
    if (n.y > 0.999f) {
      EXPECT_NEAR(p.y, 0.12f, 1e-5f);
      ++tops;
      topReach = std::max(topReach, std::fabs(p.x));
    } else if (std::fabs(n.y) < 1e-5f && p.x > corner.x + 1e-4f && p.z > corner.z + 1e-4f) {
      const Vec3 out(p.x - corner.x, 0.0f, p.z - corner.z);
      EXPECT_NEAR(glm::length(out), 0.24f, 1e-4f) << "vertex " << i;
      EXPECT_GT(glm::dot(glm::normalize(out), n), 0.9999f) << "vertex " << i;
      ++cornerWalls;
    } else if (n.y > 0.0f && n.y < 0.999f) {
      EXPECT_GE(p.y, 0.12f - 0.3f * 0.24f - 1e-5f);  // the bevel is the top 0.3 of the height
      ++bevels;
    }
  }
  EXPECT_GE(cornerWalls, 3 * 2);  // the corner's inner points, bottom and shoulder
  EXPECT_GT(tops, 4);
  EXPECT_GT(bevels, 4);
  EXPECT_LT(topReach, 2.4f - 0.05f);  // the top is inset from the walls
  EXPECT_LT(d.indices.size() / 3, 200u);  // cheap enough to draw hundreds of blocks
}

TEST(MeshTest, BuiltinsAreSharedAndNoneIsNull) {
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Cube).get(), Mesh::Builtin(PrimitiveType::Cube).get());
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::None), nullptr);
}

TEST(MeshTest, MissingNormalsAreComputedOutwards) {
  MeshData data = CreateCubeMesh();
  data.normals.clear();
  const Mesh mesh(std::move(data));
  const MeshData& d = mesh.data();
  ASSERT_EQ(d.normals.size(), d.positions.size());
  // Cube corners are split per face, so each computed normal is its face's normal.
  for (std::size_t i = 0; i < d.positions.size(); ++i) {
    const Vec3 n = d.normals[i];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    EXPECT_GT(glm::dot(n, d.positions[i]), 0.0f);
  }
}

TEST(MeshTest, IdsAreUniqueAndAnEmptyMeshHasAZeroBox) {
  const Mesh a{MeshData{}}, b{MeshData{}};
  EXPECT_NE(a.id(), b.id());
  EXPECT_EQ(a.bounds().extents, Vec3(0.0f));
}

}  // namespace
}  // namespace platform
