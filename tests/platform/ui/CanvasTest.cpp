// Canvas scaling, rect layout and the order in which canvases draw.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform {
namespace {

using testing::UiFixture;

// Checks how a canvas turns reference units into screen pixels, how anchors, pivots and transforms
// combine into rects, and in which order objects and canvases draw. The layout tests create
// objects under the fixture's canvas, change their layout and read the rects back, in canvas units
// from rect() and in pixels from screenRect(). The drawing tests give each object its own colour,
// paint, and compare the sequence of colours with the expected order. The last test covers a bad
// reference resolution, once arriving as data and once written straight to the field.
constexpr float kTolerance = 1e-3f;

// Each edge gets its own non-fatal check, so one run reports every edge that is off. The tolerance
// absorbs the rounding of expected values written to four decimals, such as 837.1266.
void ExpectRect(const LayoutRect& actual, Vec2 min, Vec2 max) {
  EXPECT_NEAR(actual.min.x, min.x, kTolerance);
  EXPECT_NEAR(actual.min.y, min.y, kTolerance);
  EXPECT_NEAR(actual.max.x, max.x, kTolerance);
  EXPECT_NEAR(actual.max.y, max.y, kTolerance);
}

struct ScalingCase {
  int width;
  int height;
  float match;
  // Expected pixels per reference unit. Match 0 takes the width ratio, match 1 the height ratio,
  // and 0.5 their geometric mean: on 1080 x 2340 that is sqrt(1 x 1.21875) = 1.10397, where a
  // plain average would give 1.10938.
  float scale;
  // Screen rect of a 200 x 100 box pinned 20 x 30 units in from the top-right corner.
  Vec2 cornerMin;
  Vec2 cornerMax;
  // Screen rect of the bottom half with 20 units of margin left and right.
  Vec2 stretchMin;
  Vec2 stretchMax;
};

// The parameter comes in through WithParamInterface because UiFixture is already a gtest fixture;
// TestWithParam would add a second Test base.
class CanvasScalingTest : public UiFixture, public ::testing::WithParamInterface<ScalingCase> {};

TEST_P(CanvasScalingTest, ScaleFactorAndRectsFollowTheScreen) {
  const ScalingCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  canvas->matchWidthOrHeight = c.match;

  auto* corner = CreateRect("Corner", Vec2(-20, -30), Vec2(200, 100))->GetComponent<UIRect>();
  // With anchors and pivot all at the top-right corner, the position (-20, -30) is the inset of
  // the box's own top-right corner. On 540 x 960 that corner is at (1060, 1890) units, so (530,
  // 945) pixels at scale 0.5, and the 200 x 100 units reach back to (430, 895).
  corner->anchorMin = corner->anchorMax = corner->pivot = Vec2(1, 1);
  auto* stretch = CreateRect("Stretch", Vec2(0, 0), Vec2(-40, 0))->GetComponent<UIRect>();
  stretch->anchorMin = Vec2(0, 0);
  // Where the anchors are apart, the size is added to the span between them. On 540 x 960 the
  // width is 1080 - 40 = 1040 units, centred by the pivot, so it runs from 10 to 530 pixels; the
  // height is half of 1920 units, 480 pixels.
  stretch->anchorMax = Vec2(1, 0.5f);
  stretch->pivot = Vec2(0.5f, 0);

  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
  // The canvas covers the screen whatever its shape.
  EXPECT_NEAR(canvas->size().x * c.scale, static_cast<float>(c.width), kTolerance);
  // The canvas size varies with the scale: on 1080 x 2340 at match 1 it is 1920 units high but
  // just 1080 / 1.21875 = 886.15 units wide.
  EXPECT_NEAR(canvas->size().y * c.scale, static_cast<float>(c.height), kTolerance);
  ExpectRect(corner->screenRect(), c.cornerMin, c.cornerMax);
  ExpectRect(stretch->screenRect(), c.stretchMin, c.stretchMax);
  // The canvas-space rect is the screen rect in reference units.
  ExpectRect(corner->rect(), c.cornerMin / c.scale, c.cornerMax / c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalingTest,
    ::testing::Values(
        // The reference shape: every match gives the same scale.
        ScalingCase{540, 960, 0.5f, 0.5f, {430, 895}, {530, 945}, {10, 0}, {530, 480}},
        ScalingCase{540, 960, 0.0f, 0.5f, {430, 895}, {530, 945}, {10, 0}, {530, 480}},
        // A taller phone: matching width keeps 1080 units across, height gives 1920 up.
        ScalingCase{1080, 2340, 0.0f, 1.0f, {860, 2210}, {1060, 2310}, {20, 0}, {1060, 1170}},
        ScalingCase{1080, 2340, 1.0f, 1.21875f, {811.875f, 2181.5625f}, {1055.625f, 2303.4375f}, {24.375f, 0}, {1055.625f, 1170}},
        ScalingCase{1080, 2340, 0.5f, 1.1039701f, {837.1266f, 2196.4839f}, {1057.9206f, 2306.8809f}, {22.0794f, 0}, {1057.9206f, 1170}}),
    [](const auto& info) {
      const ScalingCase& c = info.param;
      // Test names must be unique and may not contain a decimal point, so the match is written as
      // a percentage: 0.5 becomes Match50.
      return std::to_string(c.width) + "x" + std::to_string(c.height) + "Match" + std::to_string(static_cast<int>(c.match * 100));
    });

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ObjectsWithoutAUIRectTakeTheParentsRectAndScaleAboutThePivot) {
  // 540 x 960: scale 0.5, canvas 1080 x 1920 units; the panel is 400 x 200 at the centre.
  GameObject* panel = CreateRect("Panel", Vec2(0, 0), Vec2(400, 200));
  // The group has no UIRect of its own, so the fill below it has to find the panel's rect through
  // it.
  GameObject* group = Create("Group", panel->transform());
  auto* fill = CreateRect("Fill", Vec2(0, 0), Vec2(0, 0), group->transform())->GetComponent<UIRect>();
  fill->Stretch();
  ExpectRect(fill->rect(), Vec2(340, 860), Vec2(740, 1060));

  // Doubling the panel about a bottom-left pivot keeps that corner and scales the children.
  panel->GetComponent<UIRect>()->pivot = Vec2(0, 0);
  // Moving the pivot alone would shift the panel. The centre anchor is at (540, 960), so this
  // offset puts the new pivot at (340, 860), the old bottom-left corner, and doubling 400 x 200
  // from there ends at (1140, 1260).
  panel->GetComponent<UIRect>()->anchoredPosition = Vec2(-200, -100);
  panel->transform()->SetLocalScale(Vec3(2, 2, 1));
  ExpectRect(panel->GetComponent<UIRect>()->rect(), Vec2(340, 860), Vec2(1140, 1260));
  ExpectRect(fill->rect(), Vec2(340, 860), Vec2(1140, 1260));
  ExpectRect(fill->screenRect(), Vec2(170, 430), Vec2(570, 630));

  // Not under a canvas: no rect.
  auto* loose = Create("Loose")->AddComponent<UIRect>();
  EXPECT_EQ(loose->rect(), LayoutRect{});
}

TEST_F(CanvasTest, ALocalPositionMovesTheObjectAndItsChildrenOnTopOfTheLayout) {
  GameObject* panel = CreateRect("Panel", Vec2(0, 0), Vec2(400, 200));
  auto* fill = CreateRect("Fill", Vec2(0, 0), Vec2(0, 0), panel->transform())->GetComponent<UIRect>();
  fill->Stretch();
  panel->transform()->SetLocalPosition(Vec3(100, -50, 7));  // z plays no part
  // The layout alone gives (340, 860) to (740, 1060); the local position adds (100, -50) to both
  // corners.
  ExpectRect(panel->GetComponent<UIRect>()->rect(), Vec2(440, 810), Vec2(840, 1010));
  ExpectRect(fill->rect(), Vec2(440, 810), Vec2(840, 1010));
}

TEST_F(CanvasTest, PaintDrawsParentsBeforeChildrenAndSiblingsInOrder) {
  const Rgba red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  canvas->gameObject()->AddComponent<Image>()->color = grey;  // the canvas object draws first
  GameObject* a = CreateRect("A", Vec2(0, 0), Vec2(100, 100));
  GameObject* b = CreateRect("B", Vec2(0, 0), Vec2(100, 100));
  // A1 is created, and gets its Image, after B, yet has to draw before it: the order follows the
  // tree depth first, not the order of creation.
  GameObject* a1 = CreateRect("A1", Vec2(0, 0), Vec2(50, 50), a->transform());
  a->AddComponent<Image>()->color = red;
  b->AddComponent<Image>()->color = blue;
  a1->AddComponent<Image>()->color = green;

  EXPECT_THAT(ColourRuns(Paint()), ::testing::ElementsAre(grey, red, green, blue));
}

TEST_F(CanvasTest, InactivePanelsAndDisabledGraphicsDrawNothing) {
  const Rgba red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  GameObject* home = CreateRect("HomePanel", Vec2(0, 0), Vec2(1080, 1920));
  GameObject* hud = CreateRect("HUDPanel", Vec2(0, 0), Vec2(1080, 1920));
  CreateRect("Logo", Vec2(0, 0), Vec2(100, 100), home->transform())->AddComponent<Image>()->color = red;
  CreateRect("Score", Vec2(0, 0), Vec2(100, 100), hud->transform())->AddComponent<Image>()->color = green;
  auto* hidden = CreateRect("Coin", Vec2(0, 0), Vec2(100, 100), hud->transform())->AddComponent<Image>();
  hidden->color = blue;

  // Score and Coin stay active themselves; they vanish because their parent is inactive.
  hud->SetActive(false);
  EXPECT_THAT(ColourRuns(Paint()), ::testing::ElementsAre(red));

  home->SetActive(false);
  hud->SetActive(true);
  // This switches off the component while its object stays active, so Score, its sibling, still
  // draws.
  hidden->SetEnabled(false);
  EXPECT_THAT(ColourRuns(Paint()), ::testing::ElementsAre(green));

  canvas->SetEnabled(false);
  EXPECT_TRUE(Paint().vertices.empty());
}

TEST_F(CanvasTest, CanvasesPaintInSortingOrderThenCreationOrder) {
  const Rgba red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  canvas->gameObject()->AddComponent<Image>()->color = red;
  canvas->sortingOrder = 5;
  // The overlay keeps the default sorting order, which has to be below 5 for green to come out
  // first although this canvas was created after the fixture's.
  auto* overlay = Create("Overlay")->AddComponent<Canvas>();
  overlay->gameObject()->AddComponent<Image>()->color = green;
  auto* back = Create("Back")->AddComponent<Canvas>();
  back->gameObject()->AddComponent<Image>()->color = blue;
  // This ties with the fixture's canvas at 5, so creation order decides and blue comes after red.
  back->sortingOrder = 5;
  // A canvas inside another one is part of it, not painted a second time.
  CreateRect("Inner", Vec2(0, 0), Vec2(10, 10))->AddComponent<Canvas>();

  EXPECT_THAT(ColourRuns(Paint()), ::testing::ElementsAre(green, red, blue));
  // The three roots are the fixture's canvas, the overlay and the back one; the inner canvas is
  // not counted.
  EXPECT_EQ(Canvas::RootCanvases(engine()).size(), 3u);
}

// The canvases are kept as they come and go, not found by walking the scene: switching one
// off and on again, destroying one or disabling the component keeps the rest in creation order.
TEST_F(CanvasTest, TheCanvasesFoundFollowActivationAndDestructionInCreationOrder) {
  auto* second = Create("Second")->AddComponent<Canvas>();
  auto* third = Create("Third")->AddComponent<Canvas>();
  using ::testing::ElementsAre;
  EXPECT_THAT(Canvas::RootCanvases(engine()), ElementsAre(canvas, second, third));
  canvas->gameObject()->SetActive(false);
  EXPECT_THAT(Canvas::RootCanvases(engine()), ElementsAre(second, third));
  canvas->gameObject()->SetActive(true);
  EXPECT_THAT(Canvas::RootCanvases(engine()), ElementsAre(canvas, second, third));
  third->SetEnabled(false);
  EXPECT_THAT(Canvas::RootCanvases(engine()), ElementsAre(canvas, second));
  platform::Destroy(second->gameObject());
  RunFrames(1);
  third->SetEnabled(true);
  EXPECT_THAT(Canvas::RootCanvases(engine()), ElementsAre(canvas, third));
}

TEST_F(CanvasTest, ABadReferenceResolutionIsRefusedFromDataAndResetFromCode) {
  const TypeInfo* type = engine().registry().Find("Canvas");
  ASSERT_NE(type, nullptr);
  // assign returns the reason for a refusal, and a refused value leaves the field as it was.
  EXPECT_EQ(type->FindField("referenceResolution")->assign(static_cast<Object*>(canvas), FieldValue::List{0, 1920}),
            "x: must be 1..16384, found 0");
  EXPECT_EQ(canvas->referenceResolution, Vec2(1080, 1920));
  // A direct write skips the check made by assign, so the bad value stays until apply finds it,
  // logs it and puts the default back.
  canvas->referenceResolution = Vec2(0, 1920);
  type->apply(static_cast<Object*>(canvas));
  EXPECT_EQ(canvas->referenceResolution, Vec2(1080, 1920));
  EXPECT_TRUE(log().Contains("Canvas \"Canvas\": reference resolution must be at least 1 x 1; using 1080 x 1920"));
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace platform
