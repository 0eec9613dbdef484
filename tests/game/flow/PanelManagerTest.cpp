// Panel changes happen in timed routines, never within the call.

#include <gtest/gtest.h>

#include "game/flow/PanelManager.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::testing::GameFixture;

// Counts how often its panel is shown.
class ShowCounter : public platform::Component {
 public:
  int shown = 0;
  // Runs when the panel goes from hidden to shown, so a repeated activation would raise the count.
  void OnEnable() override { ++shown; }
};

class PanelManagerTest : public GameFixture {
 protected:
  // The manager has to exist first: Panel() parents each object to it and adds the object to its
  // list. The home panel alone starts shown.
  PanelManagerTest() {
    pm = Create("Canvas")->AddComponent<PanelManager>();
    home = Panel("HomePanel", true);
    hud = Panel("HUDPanel", false);
    complete = Panel("LevelCompletePanel", false);
    over = Panel("GameOverPanel", false);
  }
  GameObject* Panel(const char* name, bool active) {
    GameObject* p = Create(name, pm->transform());
    p->AddComponent<ShowCounter>();
    p->SetActive(active);
    pm->panels.emplace_back(p);
    return p;
  }
  PanelManager* pm;
  GameObject* home;
  GameObject* hud;
  GameObject* complete;
  GameObject* over;
};

TEST_F(PanelManagerTest, ChangesWaitForTheRoutineEvenWithDelayZero) {
  // Shown by hand so that the hide request below has something to change.
  hud->SetActive(true);
  pm->ChangePanelState(Panels::HUDPanel, false, 0.0f);
  pm->ChangePanelState(Panels::GameOverPanel, true, 0.0f);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(over->activeSelf());
  RunFrames(1);
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(over->activeSelf());
}

TEST_F(PanelManagerTest, DelayedChangesApplyAfterTheirDelayAndTheLastToEndWins) {
  // The show is requested first but ends last. At 1.0 s only the hide, due at 0.5 s, has run; the
  // show follows at 1.5 s, after 90 frames of 1/60 s. Neither request cancels the other.
  pm->ChangePanelState(Panels::LevelCompletePanel, true, 1.5f);
  pm->ChangePanelState(Panels::LevelCompletePanel, false, 0.5f);
  RunFrames(60);  // 1.0 s
  EXPECT_FALSE(complete->activeSelf());
  RunFrames(30);  // 1.5 s
  EXPECT_TRUE(complete->activeSelf());
}

TEST_F(PanelManagerTest, ShowingAShownPanelDoesNotRunItsActivationAgain) {
  // Creating the panel may already have raised the count, so only the difference matters.
  const int before = home->GetComponent<ShowCounter>()->shown;
  pm->ChangePanelState(Panels::HomePanel, true, 0.0f);
  RunFrames(2);
  EXPECT_EQ(home->GetComponent<ShowCounter>()->shown, before);
}

TEST_F(PanelManagerTest, FindPanelTakesTheFirstExactNameAndNothingForNoMatch) {
  // Appended after the first HUD panel, so list order decides which of the two is found.
  GameObject* twin = Panel("HUDPanel", false);
  EXPECT_EQ(pm->FindPanel(Panels::HUDPanel), hud);
  pm->ChangePanelState(Panels::HUDPanel, true, 0.0f);
  RunFrames(1);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(twin->activeSelf());

  // The panel objects still exist under the Canvas, but the lookup goes by the list alone.
  pm->panels.clear();
  EXPECT_EQ(pm->FindPanel(Panels::HomePanel), nullptr);
  pm->ChangePanelState(Panels::HomePanel, false, 0.0f);  // changes nothing
  RunFrames(1);
  EXPECT_TRUE(home->activeSelf());
}

TEST_F(PanelManagerTest, PendingChangesDieWithTheManager) {
  pm->ChangePanelState(Panels::GameOverPanel, true, 0.5f);
  platform::Ref<GameObject> panel(over);
  platform::Destroy(pm);  // the component alone: the panels stay
  // 40 frames are about 0.67 s, well past the 0.5 s delay.
  RunFrames(40);
  // Proves that the panel itself survived, so its hidden state is down to the dropped change.
  ASSERT_TRUE(panel);
  EXPECT_FALSE(over->activeSelf());
}

}  // namespace
}  // namespace game
