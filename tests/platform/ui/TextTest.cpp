// Text labels on a canvas: size, alignment, best fit and a font that cannot be read.

#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform {
namespace {

using testing::UiFixture;

// At 540 x 960 (scale 0.5) the 800 x 400 label at the centre covers the screen pixels
// (70, 380) to (470, 580).
class TextTest : public UiFixture {
 protected:
  TextTest() {
    label = CreateRect("scoreTxt", Vec2(0, 0), Vec2(800, 400))->AddComponent<Text>();
    label->text = "1234";
    label->fontSize = 80;
  }
  Text* label = nullptr;
};

TEST_F(TextTest, PreferredWidthGrowsWithTheText) {
  const float four = label->preferredWidth();
  label->text = "12345678";
  EXPECT_NEAR(label->preferredWidth(), 2 * four, 1e-3f);
  label->text = "";
  EXPECT_EQ(label->preferredWidth(), 0.0f);
  // Drawn text is as wide as measured, in pixels (half the reference units here).
  label->text = "12345678";
  const LayoutRect ink = Bounds(Paint());
  EXPECT_NEAR(ink.width(), 2 * four * 0.5f, 8.0f);
}

TEST_F(TextTest, GlyphsAreTexturedQuadsOfTheAtlasInTheLabelsColour) {
  label->color = Rgba(1, 0.5f, 0, 1);
  const DrawList2D list = Paint();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, &label->font().atlas());
  EXPECT_EQ(list.vertices.size(), 4u * 4u);  // one quad a digit
  EXPECT_EQ(list.indices.size(), 6u * 4u);
  for (const Vertex2D& v : list.vertices) EXPECT_EQ(v.color, label->color);
}

TEST_F(TextTest, AlignmentMovesTheQuads) {
  label->alignment = TextAnchor::UpperLeft;
  const LayoutRect upperLeft = Bounds(Paint());
  label->alignment = TextAnchor::MiddleCenter;
  const LayoutRect middle = Bounds(Paint());
  label->alignment = TextAnchor::LowerRight;
  const LayoutRect lowerRight = Bounds(Paint());

  // Ink is within the side bearings (a small part of the 40-pixel size) of the rect's sides.
  EXPECT_NEAR(upperLeft.min.x, 70, 6);
  EXPECT_NEAR(lowerRight.max.x, 470, 6);
  EXPECT_NEAR(middle.center().x, 270, 2);
  EXPECT_GT(upperLeft.max.y, middle.max.y + 50);
  EXPECT_GT(middle.min.y, lowerRight.min.y + 50);
  EXPECT_LE(upperLeft.max.y, 580);
  EXPECT_GE(lowerRight.min.y, 380);
  // Moving does not resize.
  EXPECT_NEAR(upperLeft.width(), lowerRight.width(), 1e-3f);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  label->bestFit = true;
  label->resizeTextMinSize = 10;
  label->resizeTextMaxSize = 300;
  label->wrap = false;
  const float shortSize = label->ResolvedFontSize(Vec2(800, 400));
  label->text = "1234567890123456";
  const float longSize = label->ResolvedFontSize(Vec2(800, 400));
  EXPECT_LT(longSize, shortSize);
  EXPECT_LE(label->font().MeasureWidth(label->text, longSize), 800.0f);
  EXPECT_GT(label->font().MeasureWidth(label->text, longSize + 1), 800.0f);
  // The drawing uses it and stays inside the rect.
  const LayoutRect ink = Bounds(Paint());
  EXPECT_GE(ink.min.x, 70 - 1);
  EXPECT_LE(ink.max.x, 470 + 1);
  EXPECT_GT(ink.width(), 350);
}

TEST_F(TextTest, WrappedTextGrowsDownwardsWithinTheWidth) {
  label->text = "one two three four five six seven";
  label->wrap = false;
  const float oneLine = label->preferredHeight();
  label->wrap = true;
  EXPECT_NEAR(label->preferredHeight(), 2 * oneLine, 1e-3f);  // two lines in 800 units
  const LayoutRect ink = Bounds(Paint());
  EXPECT_GE(ink.min.x, 70 - 1);
  EXPECT_LE(ink.max.x, 470 + 1);
}

TEST_F(TextTest, AnUnreadableFontLogsOnceAndTheLabelDrawsNothing) {
  // A path of its own, so the process-wide font cache has not seen it before.
  label->fontPath = ::testing::TempDir() + "tintrail-missing-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                    std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ttf";
  log().Clear();
  EXPECT_TRUE(Paint().vertices.empty());
  EXPECT_TRUE(Paint().vertices.empty());
  RunFrames(3);
  EXPECT_EQ(label->preferredWidth(), 0.0f);
  ASSERT_EQ(log().lines().size(), 1u);
  EXPECT_EQ(log().lines()[0], "Font: cannot read " + label->fontPath + "; text in this font draws nothing");

  // Other labels keep drawing in the default font.
  CreateRect("coinTxt", Vec2(0, 0), Vec2(800, 400))->AddComponent<Text>()->text = "7";
  EXPECT_EQ(Paint().vertices.size(), 4u);
}

TEST_F(TextTest, TextFieldsCanBeSetFromData) {
  const TypeInfo* type = engine().registry().Find("Text");
  ASSERT_NE(type, nullptr);
  auto* object = static_cast<Object*>(label);
  EXPECT_EQ(type->FindField("alignment")->assign(object, FieldValue("LowerRight")), "");
  EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
  EXPECT_NE(type->FindField("alignment")->assign(object, FieldValue("Bottom")), "");
  EXPECT_EQ(type->FindField("color")->assign(object, FieldValue::List{1, 0, 0}), "");
  EXPECT_EQ(label->color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(type->FindField("text")->assign(object, FieldValue("Best 12")), "");
  EXPECT_EQ(label->text, "Best 12");
}

}  // namespace
}  // namespace platform
