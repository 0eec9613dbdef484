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
    // The end of the run is tested before the hero is looked up, since the hero object disappears
    // when it bursts. While it is gone but the run is not yet over, the loop just waits.
    if (RunEnded()) return true;
    if (!platform::GameObject::Find("HeroCarrier/Hero")) return false;
    // Starting from the hero's own x means no movement when no block qualifies.
    float target = body->objCurve->transform()->localPosition().x;
    float nearest = 1e9f;
    for (ItemPixels* item : platform::FindObjectsOfType<ItemPixels>()) {
      GameObject* rect = item->objSizeRect.Get();
      if (!rect || !rect->activeInHierarchy() || !rect->GetComponent<platform::BoxCollider>()) continue;
      if (item->colorID == body->colorIdBody) continue;
      const Vec3 local = carrier->InverseTransformPoint(rect->transform()->position());
      // Keeps blocks from 0 to 25 units ahead in the carrier's space, and of those the nearest.
      if (local.z < 0.0f || local.z > 25.0f || local.z > nearest) continue;
      nearest = local.z;
      // On a pipe the sideways position is an arc length on radius 5 around an axis 5 below the
      // carrier. A block at local (5, 0) has the angle pi/4 and gives about 3.93.
      target = body->isPipe() ? 5.0f * std::atan2(local.x, local.y + 5.0f) : local.x;
    }
    const float move = std::clamp(target - body->objCurve->transform()->localPosition().x, -1.0f, 1.0f);
    // One unit of sideways movement is a 27th of the screen width in pixels. At a width of 540 a
    // full step moves the finger by 20; the clamp keeps it on the screen.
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
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("Score", -1), 0) << "the game over screen clears the running total";
  const CustomData& end = MainController::Instance()->IsHeroDestroy();
  GameObject* pieces = GameObject::Find("Levels/HeroDestroy(Clone)");
  ASSERT_NE(pieces, nullptr) << "the destruction effect stands where the hero ended";
  EXPECT_LT(platform::Distance(pieces->transform()->position(), end.pos), 1.0f);
}

}  // namespace
}  // namespace game
