// Field tables: the ranges and checks they state, the setters that use them, the apply
// step's refusal on a copy, and the components and objects a type says it needs.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

// A lamp: a brightness that is clamped by its setter, a size that is refused, a reach that
// must be above 0 and a name checked by a rule of its own; the apply step refuses a dim
// lamp that is lit.
class Lamp : public Component {
 public:
  float brightness = 0.5f;
  Vec3 size{1.0f};
  float reach = 1.0f;
  std::string label = "lamp";
  bool lit = false;

  // Range, Min, Max, Above and Check apply to the field named just before them. Range, Min and Max
  // allow the bound itself; Above does not.
  static void Describe(Fields<Lamp>& f) {
    f.Field("brightness", &Lamp::brightness).Range(0, 1)
        .Field("size", &Lamp::size).Min(0).Max(100)
        .Field("reach", &Lamp::reach).Above(0)
        .Field("label", &Lamp::label).Check([](const std::string& text) {
          // An empty text accepts the value; any other text is the reason for refusing it.
          return text.find('/') == std::string::npos ? std::string() : std::string("must not hold \"/\"");
        })
        .Field("lit", &Lamp::lit)
        .Apply(&Lamp::Settle);
  }
  // Looks at two fields together, which a range on one of them cannot do. With lit true and
  // brightness 0 it first switches the lamp off and then returns the reason, so the fields agree
  // again by the time the text is logged. An empty text means nothing was changed.
  std::string Settle() {
    if (!lit || brightness > 0.0f) return {};
    lit = false;
    return "a lit lamp needs a brightness above 0; the lamp is switched off";
  }
  // Both bounds belong to the range, so a number outside it becomes the nearer one: 2 turns into
  // 1.
  void SetBrightness(float value) { SetClamped(*this, "brightness", brightness, value); }
  // The vector is taken or refused as a whole: one channel outside 0..100 keeps all three old
  // values.
  bool SetSize(const Vec3& value) { return SetChecked(*this, "size", size, value); }
  bool SetReach(float value) { return SetClamped(*this, "reach", reach, value); }
  bool SetLabel(const std::string& value) { return SetChecked(*this, "label", label, value); }
};

struct RangeText {
  const char* name;
  // The first two entries are the lowest and highest value, empty where a side has no limit. The
  // two flags after them shut out the bound itself: 0 and 180 with the first flag set read "above
  // 0 and at most 180".
  FieldRange range;
  std::string text;
};

class FieldRangeTextTest : public ::testing::TestWithParam<RangeText> {};

TEST_P(FieldRangeTextTest, ReadsAsTheRangeIsStated) { EXPECT_EQ(GetParam().range.Text(), GetParam().text); }

// Two closed bounds read as "0..1", an open one is put into words, and a range without bounds
// gives an empty text. The names are letters only, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Ranges, FieldRangeTextTest,
                         ::testing::Values(RangeText{"Both", {0.0, 1.0, false, false, 0}, "0..1"},
                                           RangeText{"Lowest", {0.0, std::nullopt, false, false, 0}, "at least 0"},
                                           RangeText{"AboveZero", {0.0, std::nullopt, true, false, 0}, "above 0"},
                                           RangeText{"Highest", {std::nullopt, 500.0, false, false, 0}, "at most 500"},
                                           RangeText{"OpenAndClosed", {0.0, 180.0, true, false, 0}, "above 0 and at most 180"},
                                           RangeText{"BelowFive", {std::nullopt, 5.0, false, true, 0}, "below 5"},
                                           RangeText{"Any", {}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class RegistryTest : public EngineFixture {
 protected:
  RegistryTest() { engine().registry().Add<Lamp>("Lamp"); }
  // The object's name, Desk, is what the expected log lines carry.
  Lamp& NewLamp() { return *Create("Desk")->AddComponent<Lamp>(); }
};

TEST_F(RegistryTest, ASetterThatClampsLogsTheRangeAndUsesTheNearestValue) {
  Lamp& lamp = NewLamp();
  lamp.SetBrightness(0.75f);
  EXPECT_EQ(lamp.brightness, 0.75f);
  EXPECT_TRUE(log().lines().empty()) << "a value in range is taken silently";
  lamp.SetBrightness(2.0f);
  EXPECT_EQ(lamp.brightness, 1.0f);
  EXPECT_TRUE(log().Contains("Lamp on \"Desk\": field \"brightness\": must be 0..1, found 2; using 1"));
  // The field holds 1 from the clamping just before, so "keeping 1" means the old value, not the
  // upper bound chosen again.
  lamp.SetBrightness(std::nanf(""));
  EXPECT_EQ(lamp.brightness, 1.0f) << "nothing brings a NaN into range";
  EXPECT_TRUE(log().Contains("Lamp on \"Desk\": field \"brightness\": must be 0..1, found nan; keeping 1"));
  // An open bound has no nearest value: the setter refuses instead.
  EXPECT_FALSE(lamp.SetReach(-1.0f));
  EXPECT_EQ(lamp.reach, 1.0f);
  EXPECT_TRUE(log().Contains("Lamp on \"Desk\": field \"reach\": must be above 0, found -1; keeping 1"));
}

TEST_F(RegistryTest, ASetterThatRefusesKeepsTheValueAndNamesTheComponent) {
  Lamp& lamp = NewLamp();
  EXPECT_TRUE(lamp.SetSize(Vec3(2.0f, 3.0f, 4.0f)));
  EXPECT_FALSE(lamp.SetSize(Vec3(2.0f, -1.0f, 4.0f)));
  EXPECT_EQ(lamp.size, Vec3(2.0f, 3.0f, 4.0f));
  EXPECT_TRUE(log().Contains("Lamp on \"Desk\": field \"size\": y: must be 0..100, found -1; keeping (2, 3, 4)"));
  EXPECT_FALSE(lamp.SetLabel("a/b"));
  EXPECT_EQ(lamp.label, "lamp");
  EXPECT_TRUE(log().Contains("Lamp on \"Desk\": field \"label\": must not hold \"/\"; keeping \"lamp\""));
}

TEST_F(RegistryTest, DataAndSettersAreHeldToTheSameRule) {
  Lamp& lamp = NewLamp();
  const TypeInfo* type = engine().registry().Find("Lamp");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->FindField("brightness")->RangeText(), "0..1");
  // Data is refused where the setter would clamp: 2.0 gives an error and the field keeps 0.5
  // instead of going to 1.
  EXPECT_EQ(type->FindField("brightness")->assign(static_cast<Object*>(&lamp), FieldValue(2.0)),
            "must be 0..1, found 2");
  EXPECT_EQ(lamp.brightness, 0.5f) << "a refused value leaves the field as it was";
  // Only z breaks the rule; the next call shows that 100 itself is allowed.
  EXPECT_EQ(type->FindField("size")->assign(static_cast<Object*>(&lamp), FieldValue::List{1, 1, 101}),
            "z: must be 0..100, found 101");
  EXPECT_EQ(type->FindField("size")->assign(static_cast<Object*>(&lamp), FieldValue::List{1, 1, 100}), "");
  EXPECT_EQ(lamp.size, Vec3(1.0f, 1.0f, 100.0f));
}

TEST_F(RegistryTest, ACopyOfATemplateChangedFromCodeLogsTheApplyRefusalAndKeepsSafeValues) {
  Scene templates(engine().registry(), Scene::Kind::Templates, "templates");
  GameObject* original = templates.CreateGameObject("Lantern");
  Lamp* source = original->AddComponent<Lamp>();
  // Plain writes run neither the setter nor the apply step, so the template now holds a pair of
  // values that Settle refuses.
  source->brightness = 0.0f;  // written past the setter
  source->lit = true;
  // The copy takes over brightness 0 and lit true, and its apply step then clears lit. The refusal
  // does not stop the copy: it is logged under the copy's name, and the object is still returned.
  GameObject* copy = Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->GetComponent<Lamp>()->lit);
  EXPECT_TRUE(log().Contains("Lamp on \"Lantern(Clone)\": a lit lamp needs a brightness above 0; the lamp is switched off"));
}

}  // namespace
}  // namespace platform
