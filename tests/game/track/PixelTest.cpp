// Cubes of a burst block: their lifetime, the shrink of a hit cube and the break-up effect.

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vec3;
using testing::TrackFixture;

class PixelTest : public TrackFixture {
 protected:
  Pixel* MakeCube(const Vec3& at, float boxScale = 1.0f) {
    GameObject* made = platform::Instantiate(*cube, at, platform::Identity());
    made->GetComponent<Pixel>()->objBox->transform()->SetLocalScale(Vec3(boxScale));
    made->GetComponent<platform::Rigidbody>()->SetUseGravity(false);
    return made->GetComponent<Pixel>();
  }
};

TEST_F(PixelTest, CubeThatIsNeverHitIsGoneAfterItsLifetime) {
  const Ref<Pixel> pixel = MakeCube(Vec3(0.0f, 5.0f, 0.0f));
  // 1.5 s: 90 frames of 1/60 s; the cube sees its age reach 1.5 in the 90th.
  RunFrames(88);
  EXPECT_FALSE(pixel.IsEmpty());
  RunFrames(3);
  EXPECT_TRUE(pixel.IsEmpty());
}

TEST_F(PixelTest, LifetimeIsCountedInScaledTime) {
  const Ref<Pixel> pixel = MakeCube(Vec3(0.0f, 5.0f, 0.0f));
  RunFrames(30, 1.0 / 30.0);  // 1 s
  EXPECT_FALSE(pixel.IsEmpty());
  RunFrames(16, 1.0 / 30.0);
  EXPECT_TRUE(pixel.IsEmpty());
}

struct ShrinkCase {
  const char* name;
  float startScale;
  int framesToGo;  // frames after the hit until the cube is gone
};

class HitCubeShrinkTable : public PixelTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(HitCubeShrinkTable, ShrinksByATenthAFrameAndGoesBelowThreeTenths) {
  const ShrinkCase& c = GetParam();
  const Ref<Pixel> pixel = MakeCube(Vec3(0.0f, 5.0f, 0.0f), c.startScale);
  pixel->RunPixel();
  const Ref<GameObject> box = pixel->objBox;
  float last = c.startScale;
  for (int frame = 1; frame < c.framesToGo; ++frame) {
    RunFrames(1);
    ASSERT_FALSE(pixel.IsEmpty()) << "gone after " << frame << " frames";
    const Vec3 scale = box->transform()->localScale();
    // The uniform scale moves 0.1 in scale space a frame: 0.1 / sqrt(3) on each axis.
    EXPECT_NEAR(last - scale.x, 0.1f / std::sqrt(3.0f), 1e-4f) << frame;
    EXPECT_FLOAT_EQ(scale.x, scale.y);
    last = scale.x;
  }
  RunFrames(1);
  EXPECT_TRUE(pixel.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scales, HitCubeShrinkTable,
                         ::testing::Values(ShrinkCase{"template_scale_one", 1.0f, 13}, ShrinkCase{"half", 0.5f, 4},
                                           ShrinkCase{"large", 1.5f, 21}),
                         [](const ::testing::TestParamInfo<ShrinkCase>& info) { return std::string(info.param.name); });

TEST_F(PixelTest, BreakUpEffectShowsInTheCubesColourAndDeletesTheCubeAfterItsDelay) {
  GameObject* effect = templates().CreateGameObject("PsDestroy");
  effect->AddComponent<platform::ParticleSystem>();
  mc->prefPsDestroy = effect;
  Pixel* pixel = MakeCube(Vec3(4.0f, 2.0f, 9.0f));
  pixel->SetMatFill(palette[2].get());
  const Ref<Pixel> alive = pixel;
  pixel->CreatePS(0.5f);

  EXPECT_FALSE(pixel->objBox->GetComponent<platform::MeshRenderer>()->enabled());
  GameObject* shown = pixel->objPS.Get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform()->parent(), pixel->transform());
  EXPECT_NEAR(platform::Distance(shown->transform()->position(), Vec3(4.0f, 2.0f, 9.0f)), 0.0f, 1e-4f);
  EXPECT_LT(platform::Angle(shown->transform()->rotation(), platform::Euler(-90.0f, 0.0f, 0.0f)), 0.01f);
  EXPECT_EQ(shown->GetComponent<platform::ParticleSystem>()->sharedMaterial(), palette[2].get());

  RunFrames(28);  // 0.47 s
  EXPECT_FALSE(alive.IsEmpty());
  RunFrames(3);
  EXPECT_TRUE(alive.IsEmpty());
}

TEST_F(PixelTest, PoppingCubeLiftsAndSpinsByItsSettings) {
  cube->GetComponent<Pixel>()->popSpeed = 3.0f;
  cube->GetComponent<Pixel>()->popSpin = 4.0f;
  GameObject* made = platform::Instantiate(*cube, Vec3(0.0f, 5.0f, 0.0f), platform::Identity());
  auto* body = made->GetComponent<platform::Rigidbody>();
  EXPECT_NEAR(body->velocity().y, 3.0f, 1e-4f);
  EXPECT_LE(glm::length(body->angularVelocity()), 4.0f + 1e-4f);
  EXPECT_GT(glm::length(body->angularVelocity()), 0.0f);
}

}  // namespace
}  // namespace game
