// Whole levels of the game's scene played through the pointer.

#include <string>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/hero/Follow.h"
#include "game/levels/LevelGenerate.h"
#include "game/run/MainController.h"
#include "game/track/GroupPixelPath.h"
#include "platform/math/Mathf.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PlayerPrefs;

class ScenarioTest : public platform::testing::GameFixture {
 protected:
  void SetUp() override {
    LoadGameAssets();
    ASSERT_TRUE(engine().LoadSceneNow("Main"));
    RunFrames(2);
  }
  void TearDown() override {
    GameManager::_instance.Reset();
    LevelGenerate::_lg.Reset();
    MainController::_mc.Reset();
  }
  static bool Shown(const char* panel) { return GameObject::Find(panel) != nullptr; }
  // Play on the home screen, then a press on the HUD held at `x` (pixels).
  void PressPlayAndHold(float x) {
    Click(ScreenCenterOf("Canvas/HomePanel/PlayBtn"));
    RunFrames(5);
    ASSERT_TRUE(Shown("HUDPanel"));
    PointerDown(x, 400);
    RunFrames(1);
    ASSERT_TRUE(GameManager::Instance()->CheckState(States::Play));
  }
};

TEST_F(ScenarioTest, AStraightHoldReachesTheLevelCompleteScreenAndStoresTheNextLevel) {
  // Without its pixel groups nothing on the track can end the run: the hold reaches the exit.
  for (GroupPixelPath* group : platform::FindObjectsOfType<GroupPixelPath>()) platform::Destroy(group->gameObject());
  PressPlayAndHold(270);
  ASSERT_TRUE(RunUntil([] { return Shown("LevelCompletePanel"); }, 60 * 60)) << "no level complete screen within a minute";
  EXPECT_TRUE(GameManager::Instance()->CheckState(States::Completed));
  EXPECT_FALSE(Shown("GameOverPanel"));
  EXPECT_FALSE(Shown("HUDPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectIndex", 0), 1) << "the next position of the play order";
  const Follow* follow = MainController::Instance()->player.Get();
  EXPECT_LT(platform::Distance(follow->transform()->position(), follow->posFinish), 0.01f) << "stopped at the exit";
}

}  // namespace
}  // namespace game
