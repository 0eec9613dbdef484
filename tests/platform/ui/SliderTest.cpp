// Sliders: the value stays inside the range, and the fill shows it.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform {
namespace {

using testing::UiFixture;

// At 540 x 960 (scale 0.5) the 800 x 40 slider at the centre covers the screen pixels
// (70, 470) to (470, 490).
class SliderTest : public UiFixture {
 protected:
  SliderTest() {
    slider = CreateRect("levelSlider", Vec2(0, 0), Vec2(800, 40))->AddComponent<Slider>();
    // Background and fill get different colours so that a test can tell their vertices apart.
    slider->color = Rgba(0, 0, 0, 1);
    slider->fillColor = Rgba(1, 1, 0, 1);
  }
  Slider* slider = nullptr;
};

struct ClampCase {
  std::string name;
  float min, max, value;  // written in this order
  float newMin, newMax;   // then the range changes
  float expected;
};

class SliderClampTest : public SliderTest, public ::testing::WithParamInterface<ClampCase> {};

// The setters run one at a time, so the result depends on what each step leaves behind. In
// ZeroRangeThenWidened the 7 is lost while the range is 0..0, and widening it to 300 does not
// bring it back.
TEST_P(SliderClampTest, TheValueStaysInTheRange) {
  const ClampCase& c = GetParam();
  slider->SetMinValue(c.min);
  slider->SetMaxValue(c.max);
  slider->SetValue(c.value);
  slider->SetMinValue(c.newMin);
  slider->SetMaxValue(c.newMax);
  EXPECT_FLOAT_EQ(slider->value(), c.expected);
}

// InvertedRange ends with a minimum of 20 above a maximum of 10, and the value settles on the
// maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderClampTest,
    ::testing::Values(ClampCase{"BelowMin", 10, 20, 5, 10, 20, 10},
                      ClampCase{"AboveMax", 10, 20, 25, 10, 20, 20},
                      ClampCase{"Inside", 10, 20, 12.5f, 10, 20, 12.5f},
                      ClampCase{"MaxLoweredBelowValue", 0, 100, 80, 0, 50, 50},
                      ClampCase{"MinRaisedAboveValue", 0, 100, 20, 30, 100, 30},
                      // The game's progress bar: the maximum starts at 0 and is set later.
                      ClampCase{"ZeroRangeThenWidened", 0, 0, 7, 0, 300, 0},
                      ClampCase{"InvertedRange", 0, 10, 5, 20, 10, 10}),
    [](const auto& info) { return info.param.name; });

TEST_F(SliderTest, WholeNumbersRoundTheRangeAndTheValue) {
  slider->SetMaxValue(10.4f);
  slider->SetValue(3.6f);
  // Turning whole numbers on rounds what is already stored: the maximum 10.4 becomes 10 and the
  // value 3.6 becomes 4.
  slider->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider->maxValue(), 10.0f);
  EXPECT_FLOAT_EQ(slider->value(), 4.0f);
  // 0.26 of the range 0..10 is 2.6, which rounds to 3.
  slider->SetNormalizedValue(0.26f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
}

TEST_F(SliderTest, ANonFiniteValueIsLoggedAndIgnored) {
  slider->SetValue(0.5f);
  // NaN compares false with both limits, so a clamp made of comparisons could let it through.
  slider->SetValue(NAN);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(log().Contains("Slider \"levelSlider\": ignored a value that is not a finite number"));
}

TEST_F(SliderTest, AValueFromDataOutsideItsRangeIsRefusedOnceAllFieldsAreSetAndClamped) {
  const TypeInfo* type = engine().registry().Find("Slider");
  ASSERT_NE(type, nullptr);
  auto* object = static_cast<Object*>(slider);
  // 250 is accepted before the maximum that goes with it is known. The range is checked in apply,
  // so the order of fields in the data does not matter.
  EXPECT_EQ(type->FindField("value")->assign(object, FieldValue(250)), "");
  EXPECT_EQ(type->FindField("maxValue")->assign(object, FieldValue(200)), "");
  // apply both returns the reason and pulls the stored 250 down to 200.
  EXPECT_EQ(type->apply(object), "field \"value\": 250 is outside minValue..maxValue 0..200");
  EXPECT_FLOAT_EQ(slider->value(), 200.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(SliderTest, TheBuiltInFillCoversTheNormalisedValue) {
  slider->SetMaxValue(400);
  slider->SetValue(100);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
  const DrawList2D list = Paint();
  // Each quad has four vertices, so the fill starts at index 4. The count must hold before the
  // vertices are indexed.
  ASSERT_EQ(list.vertices.size(), 8u);  // background, then fill
  EXPECT_EQ(list.vertices[0].color, slider->color);
  EXPECT_EQ(list.vertices[4].color, slider->fillColor);
  // Vertices 4 and 6 are opposite corners of the fill, its minimum and maximum.
  LayoutRect fill{list.vertices[4].position, list.vertices[6].position};
  EXPECT_FLOAT_EQ(fill.min.x, 70);
  // A quarter of the 400-pixel width: 70 + 100 = 170.
  EXPECT_FLOAT_EQ(fill.max.x, 170);
  EXPECT_FLOAT_EQ(fill.max.y, 490);

  slider->direction = Slider::Direction::TopToBottom;
  slider->SetValue(400);
  slider->SetValue(0);
  EXPECT_EQ(Paint().vertices.size(), 4u);  // nothing to fill: only the background
}

TEST_F(SliderTest, AFillObjectIsStretchedOverThePartTheValueCovers) {
  // With a size of zero the fill has no margin of its own, so its rect is exactly the area between
  // its anchors.
  auto* fill = CreateRect("Fill", Vec2(0, 0), Vec2(0, 0), slider->transform())->GetComponent<UIRect>();
  fill->gameObject()->AddComponent<Image>()->color = Rgba(0, 1, 0, 1);
  slider->fillRect = fill;
  slider->SetMaxValue(10);
  slider->SetValue(5);
  EXPECT_EQ(fill->anchorMin, Vec2(0, 0));
  // 5 of 10 covers half the width, up to pixel 70 + 200 = 270, and the full height.
  EXPECT_EQ(fill->anchorMax, Vec2(0.5f, 1));
  const LayoutRect r = fill->screenRect();
  EXPECT_FLOAT_EQ(r.min.x, 70);
  EXPECT_FLOAT_EQ(r.max.x, 270);

  slider->direction = Slider::Direction::RightToLeft;
  // Setting the value after the direction recomputes the anchors. 2 of 10 measured from the right
  // covers 0.8 to 1.
  slider->SetValue(2);
  EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.8f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
  // The slider draws only its background; the fill object draws itself.
  EXPECT_EQ(ColourRuns(Paint()), (std::vector<Rgba>{slider->color, Rgba(0, 1, 0, 1)}));
}

}  // namespace
}  // namespace platform
