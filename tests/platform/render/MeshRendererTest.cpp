// MeshRenderer and MeshFilter: world bounds, the mesh shown, data fields.

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Checks that a renderer draws the mesh its MeshFilter names or was given, and reports world
// bounds built from that mesh and the object's transform. MakeCube builds the object that half of
// the tests start from; they then read bounds(), mesh() or the RenderSystem's renderer count.
// Others reach the same components through registry fields and Instantiate, or change what is
// enabled and active. The constructor registers the render types before a test body runs, and the
// lookups by type name rely on that.
class MeshRendererTest : public testing::EngineFixture {
 protected:
  MeshRendererTest() { RegisterRender(engine().registry()); }

  // With the default scale and rotation this is the unit cube, with extents of 0.5 on each axis,
  // which the expected values below build on.
  MeshRenderer* MakeCube(const Vec3& position, const Vec3& scale = Vec3(1), const Quat& rotation = Identity()) {
    GameObject* o = Create("Cube");
    o->AddComponent<MeshFilter>()->mesh = PrimitiveType::Cube;
    o->transform()->SetPosition(position);
    o->transform()->SetRotation(rotation);
    o->transform()->SetLocalScale(scale);
    return o->AddComponent<MeshRenderer>();
  }
};

void ExpectVec3Near(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(MeshRendererTest, BoundsFollowPositionAndScale) {
  const Bounds b = MakeCube({1, 2, 3}, {2, 4, 6})->bounds();
  ExpectVec3Near(b.center, {1, 2, 3});
  // Extents are half sizes: the unit cube scaled by {2, 4, 6} reaches 1, 2 and 3 from its centre.
  ExpectVec3Near(b.extents, {1, 2, 3});
}

TEST_F(MeshRendererTest, BoundsOfARotatedCubeHoldItsCorners) {
  const Bounds b = MakeCube({0, 0, 0}, {2, 1, 1}, Euler(0, 90, 0))->bounds();
  ExpectVec3Near(b.extents, {0.5f, 0.5f, 1.0f});  // the long side now runs along z
  // At 45 degrees about y the corner at (0.5, 0.5) in the xz plane lands on an axis, sqrt(0.25 +
  // 0.25) = 0.707 from the centre. The box therefore grows in x and z, while y keeps 0.5.
  const Bounds tilted = MakeCube({0, 0, 0}, Vec3(1), Euler(0, 45, 0))->bounds();
  const float half = std::sqrt(2.0f) * 0.5f;
  ExpectVec3Near(tilted.extents, {half, 0.5f, half});
}

TEST_F(MeshRendererTest, BoundsFollowTheParent) {
  MeshRenderer* child = MakeCube({0, 0, 0});
  GameObject* parent = Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({3, 3, 3});
  // Passing false keeps the child's local transform, so its origin moves to the parent's {10, 0,
  // 0} and its half size becomes 0.5 * 3 = 1.5.
  child->transform()->SetParent(parent->transform(), false);
  const Bounds b = child->bounds();
  ExpectVec3Near(b.center, {10, 0, 0});
  ExpectVec3Near(b.extents, {1.5f, 1.5f, 1.5f});
}

TEST_F(MeshRendererTest, WithoutAMeshTheBoundsAreAPointAtTheObject) {
  GameObject* o = Create("Empty");
  o->transform()->SetPosition({4, 5, 6});
  const Bounds b = o->AddComponent<MeshRenderer>()->bounds();
  EXPECT_EQ(b.center, Vec3(4, 5, 6));
  EXPECT_EQ(b.extents, Vec3(0.0f));
  EXPECT_EQ(o->GetComponent<MeshRenderer>()->mesh(), nullptr);
}

TEST_F(MeshRendererTest, AMeshFromCodeReplacesTheBuiltinUntilCleared) {
  MeshRenderer* r = MakeCube({0, 0, 0});
  auto* filter = r->GetComponent<MeshFilter>();
  EXPECT_EQ(r->mesh(), Mesh::Builtin(PrimitiveType::Cube).get());
  MeshData strip;
  // The triangle's box runs from {0, 0, 0} to {4, 0, 2}, hence the centre {2, 0, 1} below. It
  // brings no normals, so the mesh has to compute one for each of the 3 positions.
  strip.positions = {{0, 0, 0}, {4, 0, 0}, {4, 0, 2}};
  strip.indices = {0, 2, 1};
  filter->SetMesh(std::move(strip));
  ASSERT_NE(r->mesh(), nullptr);
  EXPECT_EQ(r->mesh()->data().normals.size(), 3u);
  ExpectVec3Near(r->bounds().center, {2, 0, 1});
  // A null mesh drops the one from code, and the filter's `mesh` field, still Cube, decides again.
  filter->SetMesh(std::shared_ptr<const Mesh>());
  EXPECT_EQ(r->mesh(), Mesh::Builtin(PrimitiveType::Cube).get());
}

TEST_F(MeshRendererTest, FieldsLoadFromDataByName) {
  const TypeInfo* filterType = engine().registry().Find("MeshFilter");
  ASSERT_NE(filterType, nullptr);
  MeshFilter* filter = Create("F")->AddComponent<MeshFilter>();
  // assign returns an empty text on success and otherwise the message for the data's author.
  EXPECT_EQ(filterType->FindField("mesh")->assign(static_cast<Object*>(filter), FieldValue("Capsule")), "");
  EXPECT_EQ(filter->mesh, PrimitiveType::Capsule);
  EXPECT_EQ(filterType->FindField("mesh")->assign(static_cast<Object*>(filter), FieldValue("Teapot")),
            "no value named \"Teapot\"");

  const TypeInfo* rendererType = engine().registry().Find("MeshRenderer");
  const FieldInfo* material = rendererType->FindField("material");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->kind, FieldKind::Ref);
  EXPECT_EQ(material->refTypeName, "Material");
  Material red("Red");
  auto* r = Create("R")->AddComponent<MeshRenderer>();
  EXPECT_EQ(material->assign(static_cast<Object*>(r), FieldValue(ObjectLink{&red})), "");
  EXPECT_EQ(r->sharedMaterial(), &red);
}

TEST_F(MeshRendererTest, InstantiateCopiesMeshAndSharedMaterial) {
  Material red("Red", MaterialShader::Standard, Rgba(1, 0, 0, 1));
  MeshRenderer* r = MakeCube({1, 0, 0});
  r->SetSharedMaterial(&red);
  GameObject* copy = engine().Instantiate(*r->gameObject());
  auto* copied = copy->GetComponent<MeshRenderer>();
  // The copy points at the very same Material; instantiating clones the object, not its shared
  // assets.
  EXPECT_EQ(copied->sharedMaterial(), &red);
  EXPECT_EQ(copied->mesh(), Mesh::Builtin(PrimitiveType::Cube).get());
  EXPECT_EQ(RenderSystem::Of(engine()).rendererCount(), 2u);
}

TEST_F(MeshRendererTest, OnlyEnabledRenderersOnActiveObjectsAreListed) {
  MeshRenderer* a = MakeCube({0, 0, 0});
  MeshRenderer* b = MakeCube({1, 0, 0});
  RenderSystem& system = RenderSystem::Of(engine());
  EXPECT_EQ(system.rendererCount(), 2u);
  a->SetEnabled(false);
  EXPECT_EQ(system.rendererCount(), 1u);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(system.rendererCount(), 0u);
  // Enabling `a` lists it again, as its object is still active, so the final zero shows that the
  // destroy removed it. `b` stays out through its inactive object.
  a->SetEnabled(true);
  engine().Destroy(a->gameObject());
  RunFrames(1);
  EXPECT_EQ(system.rendererCount(), 0u);
}

}  // namespace
}  // namespace platform
