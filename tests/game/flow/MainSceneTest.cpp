// The game's scene as the executable runs it: play pressed through the pointer, reloads,
// panels, state and the store.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/levels/LevelGenerate.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PlayerPrefs;
using platform::testing::GameFixture;

class MainSceneTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadGameAssets();
    ASSERT_TRUE(engine().LoadSceneNow("Main"));
  }
  void TearDown() override {
    GameManager::_instance.Reset();
    LevelGenerate::_lg.Reset();
  }
  static bool Shown(const char* panel) { return GameObject::Find(panel) != nullptr; }
};

TEST_F(MainSceneTest, PlayThroughThePointerThenTwoReloads) {
  // First start: home screen, waiting, defaults in the store.
  RunFrames(2);
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->CheckState(States::Waiting));
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_FALSE(Shown("HUDPanel"));
  EXPECT_FALSE(Shown("LevelCompletePanel"));
  EXPECT_FALSE(Shown("GameOverPanel"));
  ASSERT_NE(LevelGenerate::Instance(), nullptr);
  LevelGenerate::Instance()->GetLevelData(false, false);
  EXPECT_EQ(PlayerPrefs::GetString("LevelID"), "0,1,0,2,3,1,4,");
  EXPECT_EQ(PlayerPrefs::GetString("LevelType"), "0,0,1,0,0,1,0,");

  // The play button, pressed and released over it.
  Click(ScreenCenterOf("Canvas/HomePanel/PlayBtn"));
  RunFrames(1);
  EXPECT_FALSE(Shown("HomePanel"));
  EXPECT_TRUE(Shown("HUDPanel"));
  EXPECT_TRUE(first->CheckState(States::Waiting));

  // Reload with the level-up flag, as the next button does: the new scene starts on the HUD.
  first->levelManager->LevelUp(true);
  first->SetState(States::Replay);
  RunFrames(1);
  GameManager* second = GameManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelUp", -1), 0);
  RunFrames(1);
  EXPECT_FALSE(Shown("HomePanel"));
  EXPECT_TRUE(Shown("HUDPanel"));
  EXPECT_TRUE(second->CheckState(States::Waiting));
  log().Clear();
  LevelGenerate::Instance()->GetLevelData(false, false);
  EXPECT_TRUE(log().Contains("0,1,0,2,3,1,4, ++++ 0,0,1,0,0,1,0,")) << "the stored order is restored";

  // Reload again without the flag, as the replay button does: home again.
  second->Replay();
  RunFrames(2);
  GameManager* third = GameManager::Instance();
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, second);
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_FALSE(Shown("HUDPanel"));
  EXPECT_TRUE(third->CheckState(States::Waiting));
  EXPECT_FALSE(PlayerPrefs::HasKey("Level")) << "nothing advanced the level";
  EXPECT_EQ(engine().activeSceneName(), "Main");
}

TEST_F(MainSceneTest, APressOutsideThePlayButtonDoesNothing) {
  RunFrames(1);
  Click({5.0f, 5.0f});
  RunFrames(2);
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_FALSE(Shown("HUDPanel"));
}

// The look the scene sets: light and fog in the sky's colour, whatever colour the rig drew
// for the sky, and the water below in the sky's hue, darker.
TEST_F(MainSceneTest, TheSceneIsLitAndFoggedInTheSkysColourAndTheWaterIsTheSkyDarker) {
  RunFrames(1);
  const platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  const platform::Rgba sky = camera->backgroundColor;
  const platform::RenderSettings& look = platform::RenderSettings::Current();
  EXPECT_EQ(look.ambientMode, platform::AmbientMode::SkyGround);
  EXPECT_TRUE(look.fog);
  EXPECT_FLOAT_EQ(look.fogStartDistance, 60.0f);

  platform::RenderFrame frame;
  platform::RenderSystem::Of(engine()).BuildFrame(frame);
  ASSERT_FALSE(frame.cameras.empty());
  EXPECT_EQ(frame.cameras[0].fogColor, sky);
  EXPECT_NEAR(frame.cameras[0].ambientSky.r, sky.r * look.ambientSkyColor.r, 1e-6f);
  EXPECT_NEAR(frame.cameras[0].ambientSky.b, sky.b * look.ambientSkyColor.b, 1e-6f);

  GameObject* water = GameObject::Find("Water");
  ASSERT_NE(water, nullptr);
  const platform::Rgba w = water->GetComponent<platform::MeshRenderer>()->drawnMaterial()->color;
  EXPECT_NEAR(w.r, sky.r * 0.7f, 1e-6f);
  EXPECT_NEAR(w.g, sky.g * 0.7f, 1e-6f);
  EXPECT_NEAR(w.b, sky.b * 0.7f, 1e-6f);
}

}  // namespace
}  // namespace game
