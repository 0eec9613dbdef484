// Colliders: bounds under scale and rotation, shapes that follow size and scale changes,
// mesh colliders and the designer fields.

#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ContactLog;
using testing::Motion;

// The checks are non-fatal, so one call reports every axis that is off instead of stopping at the
// first. The tolerance is absolute, in units.
void ExpectVec3Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ColliderTest : public testing::PhysicsFixture {};

// ---- Capsule bounds along each axis ----

struct CapsuleCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold just
  // letters, digits or underscores.
  const char* name;
  // The axis the capsule's length runs along: 0 is x, 1 is y, 2 is z.
  int direction;
  Vec3 scale;
  // Half sizes in world space, with the scale already applied.
  Vec3 extents;
  // GoogleTest finds this friend by argument lookup and prints the name in place of the struct's
  // raw bytes.
  friend void PrintTo(const CapsuleCase& c, std::ostream* os) { *os << c.name; }
};

class CapsuleBoundsTest : public ColliderTest, public ::testing::WithParamInterface<CapsuleCase> {};

// Worked case XStretched: the height 3 grows by the x scale 2 to 6, so half of it is 3. The radius
// 0.5 grows by the larger of the y and z scales, 3, to 1.5. ZSquashedToASphere has length 3 and a
// scaled radius of 1.5, so the two caps use up the whole length and each extent is 1.5.
TEST_P(CapsuleBoundsTest, HeightIncludesTheCapsAndFollowsTheScale) {
  const CapsuleCase& c = GetParam();
  GameObject* object = Create("Pill");
  object->transform()->SetPosition(Vec3(1.0f, 2.0f, 3.0f));
  object->transform()->SetLocalScale(c.scale);
  auto* capsule = object->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3.0f);
  capsule->SetDirection(c.direction);
  // The centre is in local space, so the scale stretches this offset too. With a y scale of 3 the
  // capsule's middle lies at y = 2 + 3 = 5, which is why the expected centre below adds the scale
  // and not 1.
  capsule->SetCenter(Vec3(0.0f, 1.0f, 0.0f));

  const Bounds b = capsule->bounds();
  ExpectVec3Near(b.center, Vec3(1.0f, 2.0f + c.scale.y, 3.0f));
  ExpectVec3Near(b.extents, c.extents);
  // Size, min and max are checked against the same extents, so the accessors of Bounds must agree
  // with each other as well as with the shape.
  ExpectVec3Near(b.size(), c.extents * 2.0f);
  ExpectVec3Near(b.min(), b.center - c.extents);
  ExpectVec3Near(b.max(), b.center + c.extents);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, CapsuleBoundsTest,
    ::testing::Values(CapsuleCase{"X", 0, Vec3(1.0f), Vec3(1.5f, 0.5f, 0.5f)},
                      CapsuleCase{"Y", 1, Vec3(1.0f), Vec3(0.5f, 1.5f, 0.5f)},
                      CapsuleCase{"Z", 2, Vec3(1.0f), Vec3(0.5f, 0.5f, 1.5f)},
                      // Length follows the axis's scale, the radius the largest of the others.
                      CapsuleCase{"XStretched", 0, Vec3(2.0f, 1.0f, 3.0f), Vec3(3.0f, 1.5f, 1.5f)},
                      // Too short for its radius: a sphere.
                      CapsuleCase{"ZSquashedToASphere", 2, Vec3(1.0f, 3.0f, 1.0f), Vec3(1.5f, 1.5f, 1.5f)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Box and sphere bounds under scale ----

struct ScaleCase {
  const char* name;
  bool sphere;
  Vec3 parentScale;
  Vec3 scale;
  // Local rotation of the child; the parent itself stays unturned.
  Vec3 eulerDegrees;
  // World half sizes of the axis-aligned box around the turned and scaled shape.
  Vec3 extents;
  friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class ScaledBoundsTest : public ColliderTest, public ::testing::WithParamInterface<ScaleCase> {};

// BoxUnderScaledParent: half sizes (0.5, 1, 1.5) times the parent's 2 and the child's (1, 3, 1)
// give (1, 6, 3). BoxTurnedAboutY: scale 2 gives (1, 2, 3), and the quarter turn swaps x and z to
// (3, 2, 1). A sphere stays round by taking the largest scale by magnitude, so -2 yields a radius
// of 2, not a negative one.
TEST_P(ScaledBoundsTest, FollowTheLossyScale) {
  const ScaleCase& c = GetParam();
  GameObject* parent = Create("Parent");
  parent->transform()->SetLocalScale(c.parentScale);
  GameObject* object = Create("Shape", parent->transform());
  object->transform()->SetLocalScale(c.scale);
  object->transform()->SetLocalEulerAngles(c.eulerDegrees);
  Collider* collider = nullptr;
  if (c.sphere) {
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetRadius(1.0f);
    collider = sphere;
  } else {
    auto* box = object->AddComponent<BoxCollider>();
    // Three different sides make a swapped or wrongly scaled axis visible in the result.
    box->SetSize(Vec3(1.0f, 2.0f, 3.0f));
    collider = box;
  }
  ExpectVec3Near(collider->bounds().extents, c.extents);
  ExpectVec3Near(collider->bounds().center, Vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ScaledBoundsTest,
    ::testing::Values(ScaleCase{"BoxUnscaled", false, Vec3(1.0f), Vec3(1.0f), Vec3(0.0f), Vec3(0.5f, 1.0f, 1.5f)},
                      ScaleCase{"BoxScaled", false, Vec3(1.0f), Vec3(2.0f, 1.0f, 0.5f), Vec3(0.0f), Vec3(1.0f, 1.0f, 0.75f)},
                      ScaleCase{"BoxUnderScaledParent", false, Vec3(2.0f), Vec3(1.0f, 3.0f, 1.0f), Vec3(0.0f),
                                Vec3(1.0f, 6.0f, 3.0f)},
                      ScaleCase{"BoxTurnedAboutY", false, Vec3(1.0f), Vec3(2.0f), Vec3(0.0f, 90.0f, 0.0f),
                                Vec3(3.0f, 2.0f, 1.0f)},
                      ScaleCase{"SphereUniform", true, Vec3(1.0f), Vec3(2.0f), Vec3(0.0f), Vec3(2.0f)},
                      ScaleCase{"SphereTakesTheLargestAxis", true, Vec3(1.0f), Vec3(1.0f, 3.0f, 2.0f), Vec3(0.0f),
                                Vec3(3.0f)},
                      ScaleCase{"SphereNegativeScale", true, Vec3(1.0f), Vec3(-2.0f, 1.0f, 1.0f), Vec3(0.0f),
                                Vec3(2.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounds could be right while the shape inside the physics world is stale, so this asks the
// world itself by ray. The unit wall's face is at x = 0.5; at scale 4 it is at x = 2, which is 8
// units from the ray's start at x = 10. No step runs between the change and the second ray, so the
// query must already see the new scale.
TEST_F(ColliderTest, PhysicsShapeFollowsTheScaleNotOnlyTheBounds) {
  GameObject* wall = Box("Wall", Vec3(0.0f), Vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vec3(10.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), 100.0f, hit));
  EXPECT_NEAR(hit.point.x, 0.5f, 1e-3f);

  wall->transform()->SetLocalScale(Vec3(4.0f, 1.0f, 1.0f));  // a static is re-synced when its transform changes
  ASSERT_TRUE(world().Raycast(Vec3(10.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), 100.0f, hit));
  EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

// ---- Shapes changed at run time (a fever mode widening the hero's capsule) ----

struct GrowCase {
  const char* name;
  // Receives the base type and casts it down without a check, so each case must match the collider
  // that the test creates for its name.
  void (*grow)(Collider& collider);
  friend void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.name; }
};

class RuntimeResizeTest : public ColliderTest, public ::testing::WithParamInterface<GrowCase> {};

// The coin covers x from 2.5 to 3.5. With default sizes the hero reaches x = 0.5; each change
// makes it reach x = 3, half a unit into the coin.
TEST_P(RuntimeResizeTest, TakesEffectAtTheNextStep) {
  Box("Coin", Vec3(3.0f, 0.0f, 0.0f), Vec3(1.0f), Motion::Static, true);
  GameObject* hero = Create("Hero");
  hero->AddComponent<testing::ContactRecorder>();
  Collider* shape = nullptr;
  // The case's name selects the collider type. Any name but the first two, so both capsule cases,
  // gets a capsule; a new case for another type needs its own branch here.
  if (std::string(GetParam().name) == "BoxSize") shape = hero->AddComponent<BoxCollider>();
  else if (std::string(GetParam().name) == "SphereRadius") shape = hero->AddComponent<SphereCollider>();
  else shape = hero->AddComponent<CapsuleCollider>();
  shape->SetIsTrigger(true);
  // Kinematic, so gravity does not carry the hero away from the coin's height during the steps.
  hero->AddComponent<Rigidbody>()->SetIsKinematic(true);

  // The silent steps prove that the shapes start apart, so the contact reported afterwards can
  // come just from the resize.
  Step(3);
  EXPECT_THAT(ContactLog(), IsEmpty());
  GetParam().grow(*shape);
  Step(1);
  EXPECT_THAT(ContactLog(), ElementsAre("Coin trigger Hero", "Hero trigger Coin"));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RuntimeResizeTest,
    ::testing::Values(GrowCase{"BoxSize", [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vec3(6.0f)); }},
                      GrowCase{"SphereRadius", [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(3.0f); }},
                      GrowCase{"CapsuleRadius", [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(3.0f); }},
                      GrowCase{"CapsuleHeightAlongX",
                               [](Collider& c) {
                                 auto& capsule = static_cast<CapsuleCollider&>(c);
                                 // A new capsule stands along y. Without this turn the height of 6
                                 // would grow upwards and the reach along x would stay at the
                                 // radius, 0.5, short of the coin.
                                 capsule.SetDirection(0);
                                 capsule.SetHeight(6.0f);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// The object's transform stays at the origin while the box moves to y = 4.5 to 5.5. The ray at y =
// 0 must therefore miss, and the one at y = 5 must hit.
TEST_F(ColliderTest, CentreOffsetMovesTheShape) {
  GameObject* post = Box("Post", Vec3(0.0f), Vec3(1.0f));
  post->GetComponent<BoxCollider>()->SetCenter(Vec3(0.0f, 5.0f, 0.0f));
  RaycastHit hit;
  EXPECT_FALSE(world().Raycast(Vec3(10.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), 100.0f, hit));
  ASSERT_TRUE(world().Raycast(Vec3(10.0f, 5.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), 100.0f, hit));
  EXPECT_EQ(hit.collider.Get(), post->GetComponent<BoxCollider>());
}

// A refused value leaves the previous one in place, here the defaults, and the log names the
// component, the object, the field, the allowed range and the value kept.
TEST_F(ColliderTest, BadSizesAreRefusedWithAMessage) {
  GameObject* pill = Create("Pill");
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->SetDirection(3);
  // NaN compares false with everything, so a check that looks for values below the minimum or
  // above the maximum would let it through; the test pins that it is refused.
  capsule->SetRadius(std::nanf(""));
  EXPECT_EQ(capsule->direction(), 1);
  EXPECT_EQ(capsule->radius(), 0.5f);
  EXPECT_TRUE(log().Contains("CapsuleCollider on \"Pill\": field \"direction\": must be 0..2, found 3; keeping 1"));
  EXPECT_TRUE(log().Contains("CapsuleCollider on \"Pill\": field \"radius\": must be 0..10000, found nan; keeping 0.5"));
  capsule->SetHeight(-1.0f);
  EXPECT_EQ(capsule->height(), 2.0f);
  auto* box = pill->AddComponent<BoxCollider>();
  box->SetSize(Vec3(-2.0f, 1.0f, 1.0f));
  // One bad component rejects the whole vector: the valid y and z are not taken over separately.
  // The message names the component at fault.
  EXPECT_EQ(box->size(), Vec3(1.0f, 1.0f, 1.0f));
  EXPECT_TRUE(
      log().Contains("BoxCollider on \"Pill\": field \"size\": x: must be 0..10000, found -2; keeping (1, 1, 1)"));
  auto* ball = pill->AddComponent<SphereCollider>();
  ball->SetRadius(20000.0f);
  EXPECT_EQ(ball->radius(), 0.5f);
}

// ---- Mesh colliders ----

MeshData Quad(float half) {
  // A flat square at y = 0 made of two triangles that share the diagonal from corner 0 to corner
  // 2. Both are wound so that the right-handed cross product of their edges points up, along +y.
  MeshData mesh;
  mesh.positions = {{-half, 0.0f, -half}, {half, 0.0f, -half}, {half, 0.0f, half}, {-half, 0.0f, half}};
  mesh.indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

// The crate lands at x = z = 1, right on the diagonal shared by both triangles, yet each side gets
// one report: contacts are counted per pair of colliders, not per triangle. The side-1 crate rests
// with its centre at 0.5.
TEST_F(ColliderTest, MeshColliderCarriesWhatLandsOnIt) {
  GameObject* road = Create("Road");
  road->AddComponent<testing::ContactRecorder>();
  road->AddComponent<MeshCollider>()->SetMesh(Quad(5.0f));
  GameObject* crate = Box("Crate", Vec3(1.0f, 2.0f, 1.0f), Vec3(1.0f), Motion::Dynamic);

  Step(100);

  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
  EXPECT_THAT(ContactLog(), ElementsAre("Road collision Crate", "Crate collision Road"));
  // A flat mesh has bounds without thickness, so the y extent is zero.
  ExpectVec3Near(road->GetComponent<MeshCollider>()->bounds().extents, Vec3(5.0f, 0.0f, 5.0f));
  RaycastHit hit;
  // Aimed at x = -3, clear of the crate, so the road is the first thing hit.
  ASSERT_TRUE(world().Raycast(Vec3(-3.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, hit));
  EXPECT_EQ(hit.collider.Get(), road->GetComponent<MeshCollider>());
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

// A mesh collider does not join the Rigidbody above it, unlike the sphere colliders on children of
// a body. It still follows the hierarchy: raising the cart to y = 3 raises the deck, and the ray
// finds it there without a step in between.
TEST_F(ColliderTest, MeshColliderFollowsItsTransformAndStaysStaticUnderABody) {
  GameObject* cart = Create("Cart");
  cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* deck = Create("Deck", cart->transform());
  auto* mesh = deck->AddComponent<MeshCollider>();
  mesh->SetMesh(Quad(1.0f));
  EXPECT_EQ(mesh->attachedRigidbody(), nullptr);

  cart->transform()->SetPosition(Vec3(0.0f, 3.0f, 0.0f));
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f, hit));
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
}

TEST_F(ColliderTest, BrokenMeshIsRefusedAndCollidesWithNothing) {
  GameObject* road = Create("Road");
  auto* collider = road->AddComponent<MeshCollider>();
  MeshData broken = Quad(5.0f);
  // The last of the six indices, number 5 counted from zero, now names vertex 9 while the quad has
  // just 0 to 3.
  broken.indices.back() = 9;
  collider->SetMesh(broken);
  EXPECT_TRUE(log().Contains("MeshCollider on \"Road\": index 5 points past the 4 vertices; the collider has no mesh"));
  // One bad index drops the whole mesh, the intact triangle included, so the ray below passes
  // through.
  EXPECT_TRUE(collider->mesh().empty());
  RaycastHit hit;
  EXPECT_FALSE(world().Raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, hit));

  collider->SetMesh(Quad(5.0f));  // a good mesh later works
  EXPECT_TRUE(world().Raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, hit));
}

// ---- Designer fields ----

struct FieldsCase {
  const char* type;
  // Compared as a whole list, so order counts as well as names.
  std::vector<std::string> fields;
  friend void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.type; }
};

class PhysicsFieldsTest : public ColliderTest, public ::testing::WithParamInterface<FieldsCase> {};

// A field that is added, renamed or moved in a component makes this fail until the expected list
// is updated too.
TEST_P(PhysicsFieldsTest, EveryDesignerFieldIsDescribed) {
  const TypeInfo* type = engine().registry().Find(GetParam().type);
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : type->fields) names.push_back(f.name);
  EXPECT_EQ(names, GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PhysicsFieldsTest,
    ::testing::Values(
        FieldsCase{"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
        FieldsCase{"BoxCollider", {"isTrigger", "center", "size"}},
        FieldsCase{"SphereCollider", {"isTrigger", "center", "radius"}},
        FieldsCase{"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        FieldsCase{"MeshCollider", {"isTrigger"}}),
    [](const auto& info) { return std::string(info.param.type); });

// Fields are written by name on a template, and the copy made from it must carry them both in its
// getters and in the physics world.
TEST_F(ColliderTest, FieldsSetFromDataReachTheWorldThroughTheApplyStep) {
  Scene templates(engine().registry(), Scene::Kind::Templates, "templates");
  GameObject* tmpl = templates.CreateGameObject("Coin");
  auto* sphere = tmpl->AddComponent<SphereCollider>();
  const TypeInfo* type = engine().registry().Find("SphereCollider");
  // The assign function returns an error text, and an empty one means that the value was accepted.
  ASSERT_EQ(type->FindField("radius")->assign(static_cast<Object*>(sphere), FieldValue(4.0)), "");
  ASSERT_EQ(type->FindField("isTrigger")->assign(static_cast<Object*>(sphere), FieldValue(true)), "");
  const TypeInfo* body = engine().registry().Find("Rigidbody");
  auto* rb = tmpl->AddComponent<Rigidbody>();
  ASSERT_EQ(body->FindField("constraints")->assign(static_cast<Object*>(rb), FieldValue("FreezeRotation")), "");
  ASSERT_EQ(body->FindField("isKinematic")->assign(static_cast<Object*>(rb), FieldValue(true)), "");

  GameObject* coin = engine().Instantiate(*tmpl, Vec3(0.0f, 0.0f, 0.0f), Identity());
  EXPECT_EQ(coin->GetComponent<SphereCollider>()->radius(), 4.0f);
  EXPECT_TRUE(coin->GetComponent<SphereCollider>()->isTrigger());
  EXPECT_EQ(coin->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeRotation);
  // The probe covers x from 3.4 to 3.6, inside a radius of 4 but far outside the default 0.5, so a
  // hit proves that the new radius reached the world. The template has the same size and place;
  // finding a single collider shows that it takes no part in the physics.
  const std::vector<Collider*> found = world().OverlapSphere(Vec3(3.5f, 0.0f, 0.0f), 0.1f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front(), coin->GetComponent<SphereCollider>());
}

}  // namespace
}  // namespace platform
