// A fit frame: children laid out in a portrait design frame that shrinks to fit a landscape
// or wide screen, centred, never grown, while the object's own graphics fill its rect.

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FitFrame.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform {
namespace {

class FitFrameTest : public testing::UiFixture {
 protected:
  FitFrameTest() {
    panel = Create("Panel", canvas->transform());
    panel->AddComponent<UIRect>()->Stretch();
    panel->AddComponent<Image>();
    panel->AddComponent<FitFrame>();
    // A button-sized child near the bottom of the design, as the play buttons sit.
    button = Create("Button", panel->transform());
    auto* rect = button->AddComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = Vec2(0.5f, 0.0f);
    rect->pivot = Vec2(0.5f, 0.0f);
    rect->anchoredPosition = Vec2(0.0f, 300.0f);
    rect->sizeDelta = Vec2(640.0f, 180.0f);
  }

  GameObject* panel = nullptr;
  GameObject* button = nullptr;
};

struct ScreenCase {
  int width, height;
};

class FitFrameScreens : public FitFrameTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FitFrameScreens, KeepTheDesignsArrangementShrunkToFitAndCentred) {
  const ScreenCase c = GetParam();
  Screen::SetSize(c.width, c.height);
  const LayoutRect screen{{0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}};
  const Vec2 size = canvas->size();
  const float shrink = std::min({1.0f, size.x / 1080.0f, size.y / 1920.0f});
  if (c.width == 540) {
    EXPECT_FLOAT_EQ(shrink, 1.0f) << "the design's own shape is laid out as it is";
  }
  if (c.width == 960 || c.width == 1920) {
    EXPECT_NEAR(shrink, 0.5625f, 1e-4f) << "landscape fits the height";
  }
  const float unit = canvas->scaleFactor() * shrink;  // pixels per design unit
  // The panel's own rect (its veil) still covers the whole screen.
  const LayoutRect own = panel->GetComponent<UIRect>()->screenRect();
  EXPECT_NEAR(own.width(), screen.width(), 0.01f);
  EXPECT_NEAR(own.height(), screen.height(), 0.01f);
  // The button keeps its place in the design: 300 units up from the frame's bottom, centred.
  const LayoutRect b = button->GetComponent<UIRect>()->screenRect();
  const float frameBottom = screen.center().y - 960.0f * unit;
  EXPECT_NEAR(b.min.y, frameBottom + 300.0f * unit, 0.01f);
  EXPECT_NEAR(b.height(), 180.0f * unit, 0.01f);
  EXPECT_NEAR(b.center().x, screen.center().x, 0.01f);
  EXPECT_GE(b.min.y, 0.0f);
  EXPECT_LE(b.max.x, screen.max.x);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitFrameScreens,
                         ::testing::Values(ScreenCase{540, 960},     // the design's shape
                                           ScreenCase{960, 540},     // a landscape window
                                           ScreenCase{1920, 1080},   // a fullscreen monitor
                                           ScreenCase{1080, 2340},   // a tall phone
                                           ScreenCase{1200, 960}));  // nearly square

TEST_F(FitFrameTest, ADisabledFrameLaysTheChildrenOutInTheObjectsRect) {
  Screen::SetSize(960, 540);
  panel->GetComponent<FitFrame>()->SetEnabled(false);
  const LayoutRect b = button->GetComponent<UIRect>()->screenRect();
  EXPECT_NEAR(b.min.y, 300.0f * canvas->scaleFactor(), 0.01f) << "300 units up from the screen's bottom";
}

TEST_F(FitFrameTest, PaintingAndHitTestingUseTheFrame) {
  Screen::SetSize(960, 540);
  auto* image = button->AddComponent<Image>();
  image->color = Rgba(1, 0, 0, 1);
  const LayoutRect b = button->GetComponent<UIRect>()->screenRect();
  EXPECT_EQ(EventSystem::RaycastTop(engine(), b.center()), button);
  EXPECT_EQ(EventSystem::RaycastTop(engine(), Vec2(b.center().x, b.max.y + 40.0f)), panel);
}

}  // namespace
}  // namespace platform
