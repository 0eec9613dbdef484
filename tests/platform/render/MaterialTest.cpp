// Materials: named colours, the data hook, the shader set, and shared versus instance use.

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Exercises materials without drawing: loading from data keys, named colours, the shader's effect
// on pass and lighting, and how a renderer picks the material it draws. The fixture registers the
// render types first, because type() dereferences the registry's answer. Data tests send keys
// through Assign, which gives back an empty string on success or the reason for a refusal, and
// then run the type's apply step. Renderer tests keep materials as locals and compare pointers to
// tell the shared asset from a renderer's own copy.
class MaterialTest : public testing::EngineFixture {
 protected:
  MaterialTest() { RegisterRender(engine().registry()); }

  const TypeInfo& type() { return *engine().registry().Find("Material"); }

  // Applies one data key the way the loader does: a field if there is one, else the hook.
  std::string Assign(Material& m, const std::string& key, const FieldValue& value) {
    // Declared fields such as "color" and "shader" win over the hook, which gets the remaining
    // keys: names starting with "_" become colours and others are refused.
    if (const FieldInfo* field = type().FindField(key)) return field->assign(static_cast<Object*>(&m), value);
    return type().extra(m, key, value);
  }

  static FieldValue Numbers(std::initializer_list<double> values) {
    FieldValue::List list;
    for (double v : values) list.emplace_back(v);
    return FieldValue(list);
  }
};

// Comparing addresses shows that the folder lookup and the lookup by name lead to the same
// registered type.
TEST_F(MaterialTest, RegisteredAsAnAssetOfTheMaterialsFolder) {
  EXPECT_EQ(engine().registry().FindAssetFolder("materials"), &type());
  EXPECT_FALSE(type().isComponent);
}

TEST_F(MaterialTest, DataSetsColourShaderAndNamedColours) {
  Material m;
  EXPECT_EQ(Assign(m, "name", FieldValue("Glow")), "");  // the loader gives the file name
  EXPECT_EQ(m.name(), "Glow");
  EXPECT_EQ(Assign(m, "color", Numbers({1, 0, 0, 1})), "");
  EXPECT_EQ(Assign(m, "shader", FieldValue("Additive")), "");
  EXPECT_EQ(Assign(m, "_TintColor", Numbers({1, 1, 1, 0.5})), "");
  EXPECT_EQ(Assign(m, "_EmissionColor", Numbers({0.5, 0.25, 0})), "");  // three numbers: alpha 1
  // Runs once the keys are in, since this step checks the finished object, as the test of shader
  // numbers shows.
  type().apply(static_cast<Object*>(&m));

  EXPECT_EQ(m.color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(m.shader, MaterialShader::Additive);
  EXPECT_STREQ(m.shaderName(), "Additive");
  EXPECT_EQ(m.GetColor("_TintColor"), Rgba(1, 1, 1, 0.5f));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Rgba(0.5f, 0.25f, 0, 1));
  // The main colour times the tint, channel by channel: (1, 0, 0, 1) by (1, 1, 1, 0.5) gives (1,
  // 0, 0, 0.5). The emission colour set above plays no part.
  EXPECT_EQ(m.finalColor(), Rgba(1, 0, 0, 0.5f));
  EXPECT_TRUE(m.isTransparent());
  EXPECT_FALSE(m.isLit());
}

TEST_F(MaterialTest, BadDataIsRefusedWithTheReason) {
  Material m;
  EXPECT_EQ(Assign(m, "shader", FieldValue("Glass")), "no value named \"Glass\"");
  EXPECT_EQ(Assign(m, "shininess", FieldValue(2)), "unknown key \"shininess\" (named colours start with \"_\")");
  EXPECT_EQ(Assign(m, "_TintColor", Numbers({1, 1})), "colour \"_TintColor\": expected a list of 3 or 4 numbers, found a list of 2");
  EXPECT_EQ(Assign(m, "_TintColor", FieldValue("red")), "colour \"_TintColor\": expected a list of 3 or 4 numbers, found a text");
  // A refused colour must leave nothing behind, not even a partly filled entry.
  EXPECT_FALSE(m.HasProperty("_TintColor"));
}

TEST_F(MaterialTest, AShaderNumberOutsideTheSetIsRefusedAndOneSetFromCodeFallsBackToStandard) {
  Material m;
  m.SetName("Odd");
  m.shader = MaterialShader::Unlit;
  EXPECT_EQ(Assign(m, "shader", FieldValue(9)),
            "9 is not one of Standard (0), Unlit (1), Transparent (2), Additive (3)");
  EXPECT_EQ(m.shader, MaterialShader::Unlit) << "a refused value leaves the field as it was";
  // The cast goes round the check made on assignment, so the number 9 stays in the field until
  // apply replaces it with Standard and logs the material's name.
  m.shader = static_cast<MaterialShader>(9);
  type().apply(static_cast<Object*>(&m));
  EXPECT_EQ(m.shader, MaterialShader::Standard);
  EXPECT_TRUE(log().Contains("Material \"Odd\": no shader number 9, using Standard"));
}

TEST_F(MaterialTest, NamedColoursReadBackAndMainColourIsUnderscoreColor) {
  Material m("Red", MaterialShader::Standard, Rgba(1, 0, 0, 1));
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_EQ(m.GetColor("_Color"), Rgba(1, 0, 0, 1));
  m.SetColor("_Color", Rgba(0, 1, 0, 1));
  EXPECT_EQ(m.color, Rgba(0, 1, 0, 1));

  EXPECT_FALSE(m.HasProperty("_TintColor"));
  // Reading a missing colour gives clear and logs a message instead of failing.
  EXPECT_EQ(m.GetColor("_TintColor"), Rgba::Clear());
  EXPECT_TRUE(log().Contains("Material \"Red\" has no colour \"_TintColor\""));
  m.SetColor("_TintColor", Rgba(0.5f, 0.5f, 0.5f, 1));
  m.SetColor("_TintColor", Rgba(0.25f, 0.5f, 0.5f, 1));  // replaces, does not add
  // One entry, although three colours were set: "_Color" went to the color field, and the second
  // "_TintColor" overwrote the first.
  ASSERT_EQ(m.namedColors().size(), 1u);
  EXPECT_EQ(m.GetColor("_TintColor"), Rgba(0.25f, 0.5f, 0.5f, 1));
}

struct QueueCase {
  MaterialShader shader;
  RenderQueue queue;
  bool lit;

  // Found by GoogleTest through the argument's type, so a failing case is shown by its shader name
  // and not as raw bytes.
  friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << Material("M", c.shader).shaderName(); }
};

class MaterialQueueTest : public ::testing::TestWithParam<QueueCase> {};

TEST_P(MaterialQueueTest, TheShaderDecidesPassAndLighting) {
  Material m("M", GetParam().shader);
  EXPECT_EQ(m.renderQueue(), GetParam().queue);
  EXPECT_EQ(m.isTransparent(), GetParam().queue == RenderQueue::Transparent);
  EXPECT_EQ(m.isLit(), GetParam().lit);
}

// The four rows pair both queues with both lighting values, so neither can be derived from the
// other: Transparent is lit and Additive is not, though they share a queue.
INSTANTIATE_TEST_SUITE_P(Shaders, MaterialQueueTest,
                         ::testing::Values(QueueCase{MaterialShader::Standard, RenderQueue::Opaque, true},
                                           QueueCase{MaterialShader::Unlit, RenderQueue::Opaque, false},
                                           QueueCase{MaterialShader::Transparent, RenderQueue::Transparent, true},
                                           QueueCase{MaterialShader::Additive, RenderQueue::Transparent, false}));

TEST_F(MaterialTest, InstanceMaterialChangesOnlyItsRenderer) {
  Material shared("Red", MaterialShader::Standard, Rgba(1, 0, 0, 1));
  shared.SetColor("_TintColor", Rgba(1, 1, 1, 0.5f));
  auto* a = Create("A")->AddComponent<MeshRenderer>();
  auto* b = Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(&shared);
  b->SetSharedMaterial(&shared);
  EXPECT_EQ(a->drawnMaterial(), &shared);
  EXPECT_FALSE(a->hasMaterialInstance());

  // The first call copies the shared material and later calls return that copy. From then on the
  // renderer draws the copy, while sharedMaterial() still names the original.
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &shared);
  EXPECT_EQ(a->material(), own);  // made once
  EXPECT_EQ(own->name(), "Red (Instance)");
  EXPECT_EQ(own->GetColor("_TintColor"), Rgba(1, 1, 1, 0.5f));  // a full copy
  own->color = Rgba(0, 0, 1, 1);

  EXPECT_EQ(a->drawnMaterial(), own);
  EXPECT_EQ(a->sharedMaterial(), &shared);
  EXPECT_EQ(shared.color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(b->drawnMaterial(), &shared);

  // Changing the shared asset shows on every renderer still drawing it.
  shared.color = Rgba(0, 1, 0, 1);
  // b follows the shared asset's change to green because it draws that very object; a keeps the
  // blue set on its copy.
  EXPECT_EQ(b->GetColor(), Rgba(0, 1, 0, 1));
  EXPECT_EQ(a->GetColor(), Rgba(0, 0, 1, 1));

  // A new shared material drops the instance.
  Material other("Blue", MaterialShader::Unlit, Rgba(0, 0, 1, 1));
  a->SetSharedMaterial(&other);
  EXPECT_FALSE(a->hasMaterialInstance());
  EXPECT_EQ(a->drawnMaterial(), &other);
}

TEST_F(MaterialTest, InstanceWithoutASharedMaterialIsWhiteStandard) {
  auto* r = Create("A")->AddComponent<MeshRenderer>();
  // Has to be checked before material() is called, because that call gives the renderer a default
  // material of its own.
  EXPECT_EQ(r->drawnMaterial(), nullptr);
  Material* own = r->material();
  EXPECT_EQ(own->color, Rgba::White());
  EXPECT_EQ(own->shader, MaterialShader::Standard);
}

TEST_F(MaterialTest, ASharedMaterialThatIsFreedReadsEmpty) {
  auto* r = Create("A")->AddComponent<MeshRenderer>();
  {
    // The inner scope destroys the material while the renderer still refers to it. Both getters
    // must then give null, not a dangling pointer.
    Material gone("Gone");
    r->SetSharedMaterial(&gone);
    EXPECT_EQ(r->sharedMaterial(), &gone);
  }
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  EXPECT_EQ(r->drawnMaterial(), nullptr);
}

}  // namespace
}  // namespace platform
