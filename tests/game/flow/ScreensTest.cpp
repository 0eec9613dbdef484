// The HUD and the two result screens of the main scene: the texts they show, the progress
// they settle, the events they report and their buttons.

#include <string>

#include <gtest/gtest.h>

#include "game/ads/SessionTimer.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/run/MainController.h"
#include "game/util/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/MainSceneFixture.h"

namespace game {
namespace {

using platform::AnalyticsEvent;
using platform::AnalyticsValue;
using platform::PlayerPrefs;
using platform::testing::MainSceneFixture;

class ScreensTest : public MainSceneFixture {
 protected:
  // The events sent since `from`, named `name`.
  std::vector<AnalyticsEvent> Sent(const std::string& name, std::size_t from = 0) {
    std::vector<AnalyticsEvent> out;
    for (std::size_t i = from; i < analytics.sent().size(); ++i)
      if (analytics.sent()[i].name == name) out.push_back(analytics.sent()[i]);
    return out;
  }
  void PressPlay() {
    Click(ScreenCenterOf("Canvas/HomePanel/PlayBtn"));
    RunFrames(1);
  }
};

struct ResultCase {
  const char* name;
  bool win;
  int level;          // stored "Level" before the run
  int total;          // stored "Score" before the run (the run start adds 1)
  int best;           // stored "BestScore" (-1: none)
  int storedLevel;    // "Level" after the screen
  int storedTotal;    // "Score" after the screen
  int storedBest;     // "BestScore" after the screen
  const char* shown;  // the group of the level complete screen shown ("" for game over)
  const char* scoreText;
  const char* bestText;
};

class ResultScreens : public ScreensTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultScreens, SettleTheProgressAndReportTheResult) {
  const ResultCase& c = GetParam();
  PlayerPrefs::SetInt(keys::Level, c.level);
  PlayerPrefs::SetInt(keys::Score, c.total);
  if (c.best >= 0) PlayerPrefs::SetInt(keys::BestScore, c.best);
  LoadMain();
  PressPlay();
  PointerDown(270, 400);
  RunFrames(1);
  ASSERT_TRUE(gm().CheckState(States::Play)) << "the first press on the HUD starts play";
  const std::size_t from = analytics.sent().size();
  c.win ? mc().LevelCelebrate() : mc().GameOver();
  RunFrames(100);
  const std::string panel = c.win ? "Canvas/LevelCompletePanel" : "Canvas/GameOverPanel";
  ASSERT_TRUE(Shown(panel));
  EXPECT_FALSE(Shown("Canvas/HUDPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Level), c.storedLevel);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Score), c.storedTotal);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BestScore), c.storedBest);
  const auto finish = Sent("level_finish", from);
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0].params, (platform::AnalyticsParams{{"level", AnalyticsValue(c.level)},
                                                         {"result", AnalyticsValue(std::string(c.win ? "win" : "lose"))}}));
  if (c.win) {
    EXPECT_EQ(TextOf(panel + "/LevelTitle"), "Level " + std::to_string(c.level));
    const bool newBest = std::string(c.shown) == "NewBest";
    EXPECT_EQ(Shown(panel + "/NewBest"), newBest);
    EXPECT_EQ(Shown(panel + "/Score"), !newBest);
    if (newBest) {
      EXPECT_EQ(TextOf(panel + "/NewBest/Value"), c.scoreText);
    } else {
      EXPECT_EQ(TextOf(panel + "/Score/Value"), c.scoreText);
      EXPECT_EQ(TextOf(panel + "/Score/Best"), c.bestText);
    }
  } else {
    EXPECT_EQ(TextOf(panel + "/Score"), c.scoreText);
    EXPECT_EQ(TextOf(panel + "/Best"), c.bestText);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResultScreens,
    ::testing::Values(
        // Level 5 complete: title and event carry 5, the store holds 6 afterwards.
        ResultCase{"CompleteLevelFive", true, 5, 9, 3, 6, 10, 10, "NewBest", "10", ""},
        // A total equal to the best is not a new best: the score group with the unchanged best.
        ResultCase{"CompleteEqualToBest", true, 2, 11, 12, 3, 12, 12, "Score", "12", "Best: 12"},
        ResultCase{"CompleteBelowBest", true, 2, 3, 50, 3, 4, 50, "Score", "4", "Best: 50"},
        // Game over at level 5: level stays, the total is cleared after it was shown.
        ResultCase{"GameOverLevelFive", false, 5, 20, 8, 5, 0, 21, "", "21", "Best: 21"},
        ResultCase{"GameOverBelowBest", false, 3, 0, 40, 3, 0, 40, "", "1", "Best: 40"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, TheNextButtonOpensTheNextLevelOnTheHud) {
  PlayerPrefs::SetInt(keys::Level, 5);
  LoadMain();
  PressPlay();
  gm().SetState(States::Play);
  mc().LevelCelebrate();
  RunFrames(100);
  Click(ScreenCenterOf("Canvas/LevelCompletePanel/NextBtn"));
  RunFrames(3);
  EXPECT_TRUE(Shown("Canvas/HUDPanel")) << "after the next button the scene opens on the HUD";
  EXPECT_FALSE(Shown("Canvas/HomePanel"));
  EXPECT_EQ(TextOf("Canvas/HUDPanel/CurrentLevel/Label"), "6");
  EXPECT_EQ(TextOf("Canvas/HUDPanel/NextLevel/Label"), "7");
  const auto starts = Sent("level_start");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts.back().params, (platform::AnalyticsParams{{"level", AnalyticsValue(6)}}));
  EXPECT_TRUE(gm().CheckState(States::Waiting));
}

TEST_F(ScreensTest, TheReplayButtonOpensTheHomeScreenAtTheSameLevel) {
  PlayerPrefs::SetInt(keys::Level, 4);
  LoadMain();
  PressPlay();
  gm().SetState(States::Play);
  mc().GameOver();
  RunFrames(3);
  Click(ScreenCenterOf("Canvas/GameOverPanel/ReplayBtn"));
  RunFrames(3);
  EXPECT_TRUE(Shown("Canvas/HomePanel"));
  EXPECT_FALSE(Shown("Canvas/HUDPanel"));
  PressPlay();
  EXPECT_EQ(TextOf("Canvas/HUDPanel/CurrentLevel/Label"), "4");
}

TEST_F(ScreensTest, TheHudStartsPlayOnTheFirstPressAndHidesTheTip) {
  LoadMain();
  PointerDown(270, 400);
  RunFrames(1);
  PointerUp(270, 400);
  RunFrames(1);
  EXPECT_TRUE(gm().CheckState(States::Waiting)) << "a press before the HUD is shown does nothing";
  PressPlay();
  EXPECT_TRUE(Shown("Canvas/HUDPanel/Tip")) << "the tip shows while waiting";
  EXPECT_TRUE(SessionTimer::Instance()->StartTimer());
  ASSERT_EQ(Sent("level_start").size(), 1u);
  PointerDown(270, 400);
  RunFrames(1);
  EXPECT_TRUE(gm().CheckState(States::Play));
  EXPECT_FALSE(Shown("Canvas/HUDPanel/Tip")) << "hidden in the frame of the first press";
  // Shown again (as after a hide and show of the panel) the tip stays hidden: play goes on.
  gm().panelManager->ChangePanelState(Panels::HUDPanel, false, 0.0f);
  RunFrames(1);
  gm().panelManager->ChangePanelState(Panels::HUDPanel, true, 0.0f);
  RunFrames(2);
  EXPECT_FALSE(Shown("Canvas/HUDPanel/Tip"));
}

TEST_F(ScreensTest, NoInterstitialIsAskedForBeforeThePacingTimerIsReady) {
  LoadMain();
  PressPlay();
  gm().SetState(States::Play);
  ASSERT_FALSE(SessionTimer::Instance()->ReadyToShowAd());
  mc().GameOver();
  RunFrames(3);
  EXPECT_FALSE(log().Contains("Ad not ready"));
  EXPECT_EQ(Sent("level_finish").size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Score), 0) << "everything else still happens";
}

TEST_F(ScreensTest, AReadyPacingTimerOffersAnInterstitialOnTheResultScreen) {
  LoadMain();
  PressPlay();
  gm().SetState(States::Play);
  SessionTimer::Instance()->SetReadyToShowAd(true);
  const std::size_t before = Sent("video_ads_started").size();
  mc().GameOver();
  RunFrames(3);
  const bool shown = Sent("video_ads_started").size() > before;
  EXPECT_TRUE(shown || log().Contains("Ad not ready")) << "the result screen asks the ads manager for one";
}

}  // namespace
}  // namespace game
