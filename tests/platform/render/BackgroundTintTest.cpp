// A surface in the sky's hue: BackgroundTint colours its renderer's own material after the
// main camera's background, darker, and follows it when it changes.

#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/render/BackgroundTint.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

class BackgroundTintTest : public testing::EngineFixture {
 protected:
  BackgroundTintTest() {
    RegisterRender(engine().registry());
    GameObject* eye = Create("Main Camera");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<Camera>();
    water = Create("Water");
    water->AddComponent<MeshFilter>()->mesh = PrimitiveType::Plane;
    renderer = water->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(&shared);
  }

  Material shared{"Water", MaterialShader::Standard, Rgba(0.4f, 0.5f, 0.6f, 0.9f)};
  Camera* camera = nullptr;
  GameObject* water = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(BackgroundTintTest, TheValueScalesAndTheHueAndSaturationStay) {
  BackgroundTint tint;
  tint.value = 0.7f;
  for (float hue = 0.0f; hue < 1.0f; hue += 0.125f) {
    const Rgba sky = HSVToRGB(hue, 0.3f, 0.9f);
    const Rgba expected = HSVToRGB(hue, 0.3f, 0.9f * 0.7f);
    const Rgba got = tint.TintOf(sky);
    EXPECT_NEAR(got.r, expected.r, 1e-5f) << hue;
    EXPECT_NEAR(got.g, expected.g, 1e-5f) << hue;
    EXPECT_NEAR(got.b, expected.b, 1e-5f) << hue;
    EXPECT_EQ(got.a, 1.0f);
  }
}

TEST_F(BackgroundTintTest, TheRendererTakesTheBackgroundAtTheFirstFrameAndFollowsIt) {
  auto* tint = water->AddComponent<BackgroundTint>();
  tint->value = 0.5f;
  // Set after the tint was created and before the first frame, as a camera rig's Awake does.
  camera->backgroundColor = Rgba(0.8f, 0.6f, 0.4f, 1);
  RunFrames(1);
  ASSERT_TRUE(renderer->hasMaterialInstance());
  EXPECT_EQ(renderer->drawnMaterial()->color, Rgba(0.4f, 0.3f, 0.2f, 0.9f));  // the material's alpha kept
  EXPECT_EQ(shared.color, Rgba(0.4f, 0.5f, 0.6f, 0.9f));                      // the asset untouched

  camera->backgroundColor = Rgba(0.2f, 0.4f, 1.0f, 1);
  RunFrames(1);
  EXPECT_EQ(renderer->drawnMaterial()->color, Rgba(0.1f, 0.2f, 0.5f, 0.9f));

  // Without a main camera the last colour stays.
  camera->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_EQ(renderer->drawnMaterial()->color, Rgba(0.1f, 0.2f, 0.5f, 0.9f));
}

}  // namespace
}  // namespace platform
