// Whole levels of the game's scene played through the pointer.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/levels/LevelGenerate.h"
#include "game/run/MainController.h"
#include "game/track/ItemPixels.h"
#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PlayerPrefs;
using platform::Vec3;

// Plays complete runs of the Main scene, from the Play button to the complete or game over screen,
// using only pointer input. Load seeds the random generator and builds the scene, PressPlayAndHold
// starts the run, and RunUntil then advances frames until a panel or state appears. The outcome is
// read from the game state, the panels and the stored preferences. The singletons are static and
// outlive a scene, so TearDown resets them between tests.
class ScenarioTest : public platform::testing::GameFixture {
 protected:
  // The scene of a run seeded with `seed`.
  void Load(std::uint64_t seed) {
    LoadGameAssets();
    // Seeding has to precede the scene load, because the level is drawn from this generator;
    // seeded afterwards, the track would vary and the straight hold could fail.
    engine().random().Seed(seed);
    ASSERT_TRUE(engine().LoadSceneNow("Main"));
    RunFrames(2);
  }
  void TearDown() override {
    GameManager::_instance.Reset();
    LevelGenerate::_lg.Reset();
    MainController::_mc.Reset();
  }
  // Relies on Find returning null for a panel that is not on display.
  static bool Shown(const char* panel) { return GameObject::Find(panel) != nullptr; }
  // Play on the home screen, then a press on the HUD held at `x` (pixels).
  void PressPlayAndHold(float x) {
    Click(ScreenCenterOf("Canvas/HomePanel/PlayBtn"));
    RunFrames(5);
    ASSERT_TRUE(Shown("HUDPanel"));
    // The run enters Play on the press, not on the Play button, so the pointer stays down from
    // here on.
    PointerDown(x, 400);
    RunFrames(1);
    ASSERT_TRUE(GameManager::Instance()->CheckState(States::Play));
  }
  bool RunEnded() { return GameManager::Instance()->IsRunOver(); }
};

TEST_F(ScenarioTest, AStraightHoldOnASeededLevelReachesTheLevelCompleteScreenAndStoresTheNextLevel) {
  // Holding the middle of the road survives the lanes of this seed's first level.
  Load(4);
  PressPlayAndHold(270);
  ASSERT_TRUE(RunUntil([] { return Shown("LevelCompletePanel"); }, 60 * 60)) << "no level complete screen within a minute";
  EXPECT_TRUE(GameManager::Instance()->CheckState(States::Completed));
  EXPECT_FALSE(Shown("GameOverPanel"));
  EXPECT_FALSE(Shown("HUDPanel"));
  // The default of 1 differs from the expected 2, so a level that was never stored fails the
  // check. SelectIndex works the same way with 0 and 1.
  EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectIndex", 0), 1) << "the next position of the play order";
  EXPECT_GT(MainController::Instance()->score(), 0);
  const Follow* follow = MainController::Instance()->player.Get();
  EXPECT_LT(platform::Distance(follow->transform()->position(), follow->posFinish), 0.01f) << "stopped at the exit";
}

TEST_F(ScenarioTest, SteeringIntoTheWrongColoursLosesTheRun) {
  Load(4);
  PressPlayAndHold(270);
  Body* body = MainController::Instance()->player->body.Get();
  platform::Transform* carrier = body->transform()->parent();
  float pointerX = 270.0f;
  // Each frame the finger drags the hero toward the nearest unburst block ahead that is not
  // of the hero's colour.
  const bool lost = RunUntil([&] {
    if (RunEnded()) return true;
    if (!platform::GameObject::Find("HeroCarrier/Hero")) return false;
    float target = body->objCurve->transform()->localPosition().x;
    float nearest = 1e9f;
    for (ItemPixels* item : platform::FindObjectsOfType<ItemPixels>()) {
      GameObject* rect = item->objSizeRect.Get();
      if (!rect || !rect->activeInHierarchy() || !rect->GetComponent<platform::BoxCollider>()) continue;
      if (item->colorID == body->colorIdBody) continue;
      const Vec3 local = carrier->InverseTransformPoint(rect->transform()->position());
      if (local.z < 0.0f || local.z > 25.0f || local.z > nearest) continue;
      nearest = local.z;
      // Around a pipe: the distance along the hero's half circle (radius 8, axis 8 below).
      target = body->isPipe() ? 8.0f * std::atan2(local.x, local.y + 8.0f) : local.x;
    }
    const float move = std::clamp(target - body->objCurve->transform()->localPosition().x, -1.0f, 1.0f);
    pointerX = std::clamp(pointerX + move * platform::Screen::width() / 27.0f, 1.0f, platform::Screen::width() - 1.0f);
    PointerMove(pointerX, 400);
    return false;
  }, 60 * 60);
  ASSERT_TRUE(lost) << "the run never ended";
  EXPECT_TRUE(GameManager::Instance()->CheckState(States::GameOver));
  EXPECT_TRUE(log().Contains("Game over..."));
  EXPECT_EQ(GameObject::Find("HeroCarrier/Hero"), nullptr) << "the hero burst";
  ASSERT_TRUE(RunUntil([] { return Shown("GameOverPanel"); }, 120));
  EXPECT_FALSE(Shown("LevelCompletePanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1) << "the level is kept";
  EXPECT_EQ(PlayerPrefs::GetInt("Score", -1), 0) << "the game over screen clears the running total";
  const CustomData& end = MainController::Instance()->IsHeroDestroy();
  GameObject* pieces = GameObject::Find("Levels/HeroDestroy(Clone)");
  ASSERT_NE(pieces, nullptr) << "the destruction effect stands where the hero ended";
  EXPECT_LT(platform::Distance(pieces->transform()->position(), end.pos), 1.0f);
}

TEST_F(ScenarioTest, TheFinishGlideSlowsTheHeroFromRunSpeedToAboutFiveBeforeTheExit) {
  Load(4);
  PressPlayAndHold(270);
  const Follow* follow = MainController::Instance()->player.Get();
  ASSERT_TRUE(RunUntil([&] { return follow->eventID == 2; }, 60 * 60)) << "the last path never ended";
  const platform::Vec3 from = follow->transform()->position();
  const float startSpeed = follow->speedDown;
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ++frames, follow->eventID != 2; }, 60 * 10));
  EXPECT_GT(startSpeed, 40.0f) << "the glide starts at the run speed";
  // Slowing by 0.3 a step from about 48 takes about 140 steps to reach 5: about 76 units.
  EXPECT_GE(frames / 60.0, 2.0) << "a glide, not a stop dead";
  EXPECT_LE(frames / 60.0, 3.2);
  EXPECT_NEAR(platform::Distance(from, follow->posFinish), 76.0f, 6.0f);
  EXPECT_LT(follow->speedDown, 8.0f) << "it arrives at about 5 units a second";
  EXPECT_TRUE(RunUntil([] { return Shown("LevelCompletePanel"); }, 60 * 3)) << "the complete screen follows";
}

TEST_F(ScenarioTest, SteeringHardRightInAPipeSwaysTheCameraRightAndCentringBringsItBack) {
  // Seed 4's first level has a pipe part, which the straight hold reaches.
  Load(4);
  PressPlayAndHold(270);
  Body* body = MainController::Instance()->player->body.Get();
  ASSERT_TRUE(RunUntil([&] { return RunEnded() || body->isPipe(); }, 60 * 60));
  ASSERT_TRUE(body->isPipe()) << "the run ended before the pipe";
  RunFrames(10);  // the pad's jump lands on the top of the tube
  const platform::Transform* camera = GameObject::FindWithTag("MainCamera")->transform();
  const float middle = camera->localPosition().x;
  // The held finger drags right as a finger does, a little each frame (a jump past the
  // steering range snaps back), and holds there: the hero runs up the tube's side.
  const auto drag = [&](float from, float to) {
    for (int i = 1; i <= 15; ++i) {
      PointerMove(from + (to - from) * static_cast<float>(i) / 15.0f, 400);
      RunFrames(1);
    }
  };
  drag(270, 520);
  RunFrames(10);
  ASSERT_TRUE(body->isPipe());
  EXPECT_GT(body->transform()->localPosition().x, 6.0f) << "past the sway's threshold";
  const float swayed = camera->localPosition().x;
  EXPECT_GT(swayed, middle + 1.5f) << "the camera moves toward its right position";
  // Back to the top of the tube: the camera eases back to the middle.
  drag(520, 270);
  RunFrames(10);
  EXPECT_LT(std::fabs(body->transform()->localPosition().x), 6.0f);
  EXPECT_LT(camera->localPosition().x, swayed - 1.0f);
}

}  // namespace
}  // namespace game
