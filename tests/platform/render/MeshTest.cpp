// Built-in meshes: Unity's unit sizes, outward winding, unit normals; computed normals.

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
                                           ShapeCase{PrimitiveType::Plane, "Plane", {10, 0, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, QuadFacesMinusZAndPlaneFacesUp) {
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Quad)->data().normals.front(), Vec3(0, 0, -1));
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Plane)->data().normals.front(), Vec3(0, 1, 0));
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
