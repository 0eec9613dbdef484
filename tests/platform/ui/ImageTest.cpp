// Images: the fill amount and the shapes a fill draws.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/math/Text.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform {
namespace {

using testing::UiFixture;

constexpr float kPi = 3.14159265f;

// At 540 x 960 (scale 0.5) the 400 x 400 image at the centre covers the screen pixels
// (170, 380) to (370, 580): 200 x 200 pixels around (270, 480).
class ImageTest : public UiFixture {
 protected:
  ImageTest() { image = CreateRect("Gauge", Vec2(0, 0), Vec2(400, 400))->AddComponent<Image>(); }
  void Fill(Image::FillMethod method, float amount, int origin = 0) {
    image->type = Image::Type::Filled;
    image->fillMethod = method;
    image->fillOrigin = origin;
    image->SetFillAmount(amount);
  }
  Image* image = nullptr;
};

struct ClampCase {
  std::string name;
  float written;
  float stored;
};

class ImageFillClampTest : public ImageTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ImageFillClampTest, TheFillIsClampedOnEveryWriteFromCodeAndRefusedFromData) {
  image->SetFillAmount(GetParam().written);
  EXPECT_FLOAT_EQ(image->fillAmount(), GetParam().stored);
  EXPECT_TRUE(log().lines().empty()) << "a gauge's overshoot is clamped quietly";

  // Data must state a fill within the range.
  const TypeInfo* type = engine().registry().Find("Image");
  ASSERT_NE(type, nullptr);
  image->SetFillAmount(0.5f);
  const std::string why = type->FindField("fillAmount")->assign(static_cast<Object*>(image), FieldValue(double{GetParam().written}));
  const bool inside = GetParam().written == GetParam().stored;
  EXPECT_EQ(why, inside ? "" : "must be 0..1, found " + FormatFloat(GetParam().written));
  EXPECT_FLOAT_EQ(image->fillAmount(), inside ? GetParam().stored : 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Values, ImageFillClampTest,
                         ::testing::Values(ClampCase{"Negative", -1.0f, 0.0f}, ClampCase{"Inside", 0.3f, 0.3f},
                                           ClampCase{"AboveOne", 2.0f, 1.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ImageTest, LinearFillsGrowFromTheirOrigin) {
  Fill(Image::FillMethod::Horizontal, 0.25f);
  LayoutRect box = Bounds(Paint());
  EXPECT_FLOAT_EQ(box.min.x, 170);
  EXPECT_FLOAT_EQ(box.max.x, 220);
  EXPECT_FLOAT_EQ(box.max.y, 580);

  Fill(Image::FillMethod::Horizontal, 0.25f, 1);  // from the right
  box = Bounds(Paint());
  EXPECT_FLOAT_EQ(box.min.x, 320);
  EXPECT_FLOAT_EQ(box.max.x, 370);

  Fill(Image::FillMethod::Vertical, 0.75f, 1);  // from the top
  box = Bounds(Paint());
  EXPECT_FLOAT_EQ(box.min.y, 430);
  EXPECT_FLOAT_EQ(box.max.y, 580);
  EXPECT_NEAR(Area(Paint()), 200 * 150, 0.5f);
}

TEST_F(ImageTest, NoFillDrawsNothingAndASimpleImageIgnoresTheFill) {
  Fill(Image::FillMethod::Horizontal, 0.0f);
  EXPECT_TRUE(Paint().vertices.empty());
  image->SetFillAmount(NAN);  // not a number is refused, the fill stays
  EXPECT_EQ(image->fillAmount(), 0.0f);
  EXPECT_TRUE(log().Contains("Image on \"Gauge\": field \"fillAmount\": must be 0..1, found nan; keeping 0"));
  EXPECT_TRUE(Paint().vertices.empty());
  image->type = Image::Type::Simple;
  EXPECT_NEAR(Area(Paint()), 200 * 200, 0.5f);
}

struct RadialCase {
  std::string name;
  float amount;
  int origin;
  bool clockwise;
  // The quadrant the first quarter of the fill lies in, as signs of (x, y) from the centre.
  Vec2 firstQuadrant;
};

class ImageRadialTest : public ImageTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(ImageRadialTest, ARadialFillIsAPieOfTheShape) {
  const RadialCase& c = GetParam();
  Fill(Image::FillMethod::Radial360, c.amount, c.origin);
  image->fillClockwise = c.clockwise;
  EXPECT_NEAR(Area(Paint()), 200 * 200 * c.amount, 1.0f);

  // A quarter lies in one quadrant only.
  image->SetFillAmount(0.25f);
  const DrawList2D list = Paint();
  for (const Vertex2D& v : list.vertices) {
    const Vec2 d = v.position - Vec2(270, 480);
    EXPECT_GE(d.x * c.firstQuadrant.x, -1e-3f);
    EXPECT_GE(d.y * c.firstQuadrant.y, -1e-3f);
  }

  // On a circle the pie takes the same share of the circle's area.
  image->shape = Image::Shape::Circle;
  image->SetFillAmount(c.amount);
  EXPECT_NEAR(Area(Paint()), kPi * 100 * 100 * c.amount, kPi * 100 * 100 * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Pies, ImageRadialTest,
                         // Multiples of an eighth, where the share of a square's area equals the share of the turn.
                         ::testing::Values(RadialCase{"BottomClockwise", 0.25f, 0, true, {-1, -1}},
                                           RadialCase{"BottomCounterClockwise", 0.625f, 0, false, {1, -1}},
                                           RadialCase{"TopClockwise", 0.875f, 2, true, {1, 1}},
                                           RadialCase{"RightClockwise", 0.5f, 1, true, {1, -1}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ImageTest, ShapesAreDrawnInsideTheRectWithTheirOwnArea) {
  image->shape = Image::Shape::Circle;
  DrawList2D list = Paint();
  EXPECT_NEAR(Area(list), kPi * 100 * 100, kPi * 100 * 100 * 0.01f);
  EXPECT_NEAR(Bounds(list).max.x, 370, 1e-3f);

  image->shape = Image::Shape::RoundedRect;
  image->cornerRadius = 100;  // 50 pixels: each corner loses (1 - pi / 4) of a 50 x 50 square
  list = Paint();
  EXPECT_NEAR(Area(list), 200 * 200 - 4 * (1 - kPi / 4) * 50 * 50, 80.0f);
  EXPECT_EQ(Bounds(list).min, Vec2(170, 380));
}

TEST_F(ImageTest, TheColourAndTheSpriteReachTheVertices) {
  image->color = Rgba(0.2f, 0.4f, 0.6f, 0.8f);
  auto sprite = std::make_shared<Bitmap>();
  sprite->width = sprite->height = 1;
  sprite->rgba = {255, 255, 255, 255};
  image->sprite = sprite;
  const DrawList2D list = Paint();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, sprite.get());
  for (const Vertex2D& v : list.vertices) {
    EXPECT_EQ(v.color, image->color);
    // Texture coordinates follow the position, v downwards.
    EXPECT_NEAR(v.uv.x, (v.position.x - 170) / 200, 1e-5f);
    EXPECT_NEAR(v.uv.y, (580 - v.position.y) / 200, 1e-5f);
  }
}

}  // namespace
}  // namespace platform
