// The stored progress on the screens (the home screen's level and best score, the game over
// screen's level), the gear that opens the settings, a reset that gives a first start, and
// the screens' layout on portrait, landscape and fullscreen windows.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/ResetProgress.h"
#include "game/run/MainController.h"
#include "game/util/PrefKeys.h"
#include "platform/input/Screen.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Application.h"
#include "platform/ui/UIRect.h"
#include "tests/support/MainSceneFixture.h"

namespace game {
namespace {

using platform::LayoutRect;
using platform::PlayerPrefs;
using platform::testing::MainSceneFixture;

// Checks what the main scene's screens show for the progress held in PlayerPrefs. A test fills the
// store first and then calls LoadMain, so the screens open on those values; labels and panels are
// looked up by their path under the Canvas. LoseTheRun takes a loaded scene on to the game over
// screen, and ProgressInStore takes a snapshot of the progress keys that two moments can be
// compared by. ScreenLayouts runs the same fixture at several window sizes and compares screen
// rects instead of texts.
class ProgressLabelsTest : public MainSceneFixture {
 protected:
  // The settings opener and the screen size are static, so they outlast a test. The gear test's
  // opener holds a reference to a local counter and must be dropped before a later click can call
  // it, and the layout tests leave their own window size behind.
  ~ProgressLabelsTest() override {
    platform::Application::SetSettingsOpener(nullptr);
    platform::Screen::SetSize(540, 960);
  }
  // Needs a loaded scene with the home panel open, since it starts by clicking the play button. It
  // sets Play directly instead of pressing on the HUD, then ends the run and gives the game over
  // panel three frames to appear.
  void LoseTheRun() {
    Click(ScreenCenterOf("Canvas/HomePanel/PlayBtn"));
    RunFrames(1);
    gm().SetState(States::Play);
    mc().GameOver();
    RunFrames(3);
  }
};

TEST_F(ProgressLabelsTest, AFirstStartShowsLevelOneAndNoBestScore) {
  LoadMain();
  EXPECT_EQ(TextOf("Canvas/HomePanel/Level/Label"), "Level 1");
  EXPECT_FALSE(Shown("Canvas/HomePanel/Best")) << "no best score yet";
}

TEST_F(ProgressLabelsTest, TheHomeScreenShowsTheLevelToPlayAndTheBestScore) {
  PlayerPrefs::SetInt(keys::Level, 5);
  PlayerPrefs::SetInt(keys::BestScore, 120);
  LoadMain();
  EXPECT_EQ(TextOf("Canvas/HomePanel/Level/Label"), "Level 5");
  EXPECT_TRUE(Shown("Canvas/HomePanel/Best"));
  EXPECT_EQ(TextOf("Canvas/HomePanel/Best"), "Best: 120");
}

TEST_F(ProgressLabelsTest, TheGameOverScreenShowsTheLevelLost) {
  PlayerPrefs::SetInt(keys::Level, 7);
  LoadMain();
  LoseTheRun();
  ASSERT_TRUE(Shown("Canvas/GameOverPanel"));
  EXPECT_EQ(TextOf("Canvas/GameOverPanel/Level"), "Level 7");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Level, 0), 7) << "the labels change nothing stored";
}

TEST_F(ProgressLabelsTest, TheGearAsksForTheSettingsScreen) {
  int opened = 0;
  platform::Application::SetSettingsOpener([&opened] { ++opened; });
  LoadMain();
  Click(ScreenCenterOf("Canvas/HomePanel/SettingsBtn"));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(Shown("Canvas/HomePanel")) << "the gear is not the play button";
  EXPECT_TRUE(gm().CheckState(States::Waiting));
}

// The progress keys as they read now (text and number; "-" for none).
std::vector<std::string> ProgressInStore() {
  // HasKey is asked first, so a missing key gives "-" and not the two defaults, which would read
  // "|-1". Reading a present key both as text and as a number makes two snapshots differ when
  // either reading does.
  std::vector<std::string> out;
  for (std::string_view key : keys::kProgress) {
    out.push_back(PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key, "") + "|" + std::to_string(PlayerPrefs::GetInt(key, -1))
                                           : "-");
  }
  return out;
}

TEST_F(ProgressLabelsTest, AResetGivesAFirstStartAndKeepsTheSettings) {
  LoadMain();  // a first start, from an empty store
  RunFrames(2);
  // The reference is a real first start, not a fixed list, so whatever the scene itself writes in
  // its first frames is part of what the reset has to reproduce.
  const std::vector<std::string> firstStart = ProgressInStore();
  PlayerPrefs::SetInt(keys::Level, 9);
  PlayerPrefs::SetInt(keys::BestScore, 400);
  PlayerPrefs::SetInt(keys::Coin, 75);
  PlayerPrefs::SetInt(keys::Score, 300);
  PlayerPrefs::SetInt(keys::LevelUp, 1);
  PlayerPrefs::SetString(keys::LevelID, "3,1,");
  PlayerPrefs::SetString(keys::LevelType, "0,1,");
  PlayerPrefs::SetInt(keys::SelectIndex, 1);
  PlayerPrefs::SetInt(keys::Mixer, 1);
  // This key stands for the settings: it is written along with the progress but must come through
  // the reset unchanged.
  PlayerPrefs::SetInt("settings.music", 0);
  ResetProgress();
  // This has to be checked before the next frame, because the reloaded scene may write progress
  // keys again.
  for (std::string_view key : keys::kProgress) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  RunFrames(3);  // the scene reloads at the end of the frame, and starts as a first start does
  EXPECT_EQ(ProgressInStore(), firstStart);
  EXPECT_EQ(PlayerPrefs::GetInt("settings.music", -1), 0) << "settings are not progress";
  EXPECT_TRUE(Shown("Canvas/HomePanel")) << "a first start opens on the home screen";
  EXPECT_FALSE(Shown("Canvas/HUDPanel"));
  EXPECT_EQ(TextOf("Canvas/HomePanel/Level/Label"), "Level 1");
  EXPECT_FALSE(Shown("Canvas/HomePanel/Best"));
  EXPECT_EQ(mc().levelPlayed(), 1);
}

// The screen sizes a layout must hold on.
class ScreenLayouts : public ProgressLabelsTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The screen rects of the objects at `paths` lie on the screen and none overlaps another.
  void ExpectApart(const std::vector<std::string>& paths) {
    // The bounds come from the test parameter, so the caller must already have set the screen to
    // that same size. A missing object ends this helper through ASSERT_NE, but the calling test
    // goes on.
    const auto [w, h] = GetParam();
    std::vector<LayoutRect> rects;
    for (const std::string& path : paths) {
      const platform::GameObject* object = platform::GameObject::Find(path);
      ASSERT_NE(object, nullptr) << path;
      const LayoutRect r = object->GetComponent<platform::UIRect>()->screenRect();
      // Half a pixel of slack on each side lets a rect that is rounded at the window's edge pass.
      EXPECT_GE(r.min.x, -0.5f) << path;
      EXPECT_GE(r.min.y, -0.5f) << path;
      EXPECT_LE(r.max.x, w + 0.5f) << path;
      EXPECT_LE(r.max.y, h + 0.5f) << path;
      rects.push_back(r);
    }
    // Starting j at i + 1 compares each pair once and never a rect with itself: six paths give 15
    // pairs.
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        // Two rects are apart when they are separated on at least one axis. Touching edges count
        // as apart: x from 0 to 100 beside x from 100 to 200 passes.
        const bool apart = rects[i].max.x <= rects[j].min.x || rects[j].max.x <= rects[i].min.x ||
                           rects[i].max.y <= rects[j].min.y || rects[j].max.y <= rects[i].min.y;
        EXPECT_TRUE(apart) << paths[i] << " overlaps " << paths[j];
      }
  }
};

TEST_P(ScreenLayouts, TheHomeAndResultScreensKeepTheirPiecesApart) {
  platform::Screen::SetSize(GetParam().first, GetParam().second);
  // Without a stored best score the home screen hides its Best label, and the check would not
  // cover the layout with all the pieces showing.
  PlayerPrefs::SetInt(keys::BestScore, 50);
  LoadMain();
  ExpectApart({"Canvas/HomePanel/Title", "Canvas/HomePanel/Subtitle", "Canvas/HomePanel/Level",
               "Canvas/HomePanel/Best", "Canvas/HomePanel/PlayBtn", "Canvas/HomePanel/SettingsBtn"});
  LoseTheRun();
  ExpectApart({"Canvas/GameOverPanel/Title", "Canvas/GameOverPanel/Level", "Canvas/GameOverPanel/Score",
               "Canvas/GameOverPanel/Best", "Canvas/GameOverPanel/ReplayBtn"});
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayouts,
                         ::testing::Values(std::pair{540, 960}, std::pair{960, 540}, std::pair{1920, 1080},
                                           std::pair{1080, 2340}, std::pair{1280, 1024}),
                         [](const auto& info) {
                           // Gives names such as 540x960. GoogleTest accepts just letters, digits
                           // and underscores here, so the separator has to be a letter, and no two
                           // sizes may give the same name.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game
