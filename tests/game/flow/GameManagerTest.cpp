// The game state, start-up after each scene load, and the level-up start.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/ScoreManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Application.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PlayerPrefs;
using platform::testing::GameFixture;

// A scene "Main" holding the Canvas with the manager, its siblings and the four panels.
class CanvasScene : public platform::SceneSource {
 public:
  // Builds everything in the template store that the engine copies scenes from. Only "HomePanel"
  // is left active, so a load of "Main" opens on the home screen with the other three panels
  // present but hidden. The Canvas is the single root, and the panels come along as its children.
  explicit CanvasScene(platform::Scene& store) {
    GameObject* canvas = store.CreateGameObject("Canvas");
    canvas->AddComponent<GameManager>();
    auto* pm = canvas->AddComponent<PanelManager>();
    canvas->AddComponent<LevelManager>();
    canvas->AddComponent<ScoreManager>();
    canvas->AddComponent<AdsManager>();
    for (const char* name : {"HomePanel", "HUDPanel", "LevelCompletePanel", "GameOverPanel"}) {
      GameObject* panel = store.CreateGameObject(name, canvas->transform());
      panel->SetActive(std::string(name) == "HomePanel");
      // Panels are looked up through this list, not through the hierarchy, so a child that is not
      // added here cannot be switched.
      pm->panels.emplace_back(panel);
    }
    roots_["Main"] = {canvas};
  }
  // An unknown name gives null. Otherwise the pointer refers into roots_, so it is good only as
  // long as this source exists.
  const std::vector<GameObject*>* FindSceneRoots(std::string_view name) const override {
    auto it = roots_.find(std::string(name));
    return it == roots_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, std::vector<GameObject*>> roots_;
};

class GameManagerTest : public GameFixture {
 protected:
  // The base fixture is complete before members are initialised, so templates() can already serve
  // to build scenes_. The source has to be registered before any test calls LoadSceneNow("Main").
  GameManagerTest() : scenes_(templates()) { engine().SetSceneSource(&scenes_); }
  // The static reference outlives the fixture; emptying it lets the next test start with no
  // manager registered.
  void TearDown() override { GameManager::_instance.Reset(); }
  // Relies on Find passing over inactive objects: a hidden panel still exists, yet reads as not
  // shown.
  bool Shown(const char* panel) { return GameObject::Find(panel) != nullptr; }
  CanvasScene scenes_;
};

TEST_F(GameManagerTest, AFreshManagerWaitsOnTheHomeScreenAndTakesItsSiblings) {
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(platform::Application::targetFrameRate(), 60);
  EXPECT_TRUE(gm->CheckState(States::Waiting));
  // The sibling references are filled by the time LoadSceneNow returns, before any frame has run.
  EXPECT_TRUE(gm->panelManager);
  EXPECT_TRUE(gm->levelManager);
  EXPECT_TRUE(gm->scoreManager);
  EXPECT_TRUE(gm->adsManager);
  // Panel changes need a frame to take effect, so the frames run first; otherwise a wrong switch
  // to the HUD could go unnoticed.
  RunFrames(2);
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_FALSE(Shown("HUDPanel"));
}

// Covers all 25 ordered pairs of the five stored states, including a state set twice, so no
// transition is refused. Replay is left out of the list because it triggers a reload and is not
// kept as a state.
TEST_F(GameManagerTest, SetStateStoresAnyStateAndCheckStateComparesIt) {
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  GameManager* gm = GameManager::Instance();
  const States all[] = {States::Waiting, States::Play, States::GameOver, States::Completed, States::Pause};
  for (States from : all)
    for (States to : all) {
      gm->SetState(from);
      gm->SetState(to);
      // Exactly one of the five probes may match: after Play then Pause, only Pause does.
      for (States probe : all) EXPECT_EQ(gm->CheckState(probe), probe == to);
    }
}

TEST_F(GameManagerTest, ReplayReloadsTheSceneAndIsNeverStored) {
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  GameManager* first = GameManager::Instance();
  // Held by reference: the next scene's manager may well take the same memory.
  const platform::Ref<GameManager> firstHeld = first;
  first->SetState(States::Play);
  // The reload is only requested here and happens in the next frame, so the two checks that follow
  // still read the old manager.
  first->SetState(States::Replay);
  EXPECT_TRUE(first->CheckState(States::Play)) << "Replay leaves the state";
  EXPECT_FALSE(first->CheckState(States::Replay));
  RunFrames(1);
  GameManager* second = GameManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(firstHeld.IsEmpty()) << "the reload made a new manager";
  EXPECT_TRUE(second->CheckState(States::Waiting));
  EXPECT_FALSE(second->CheckState(States::Replay));
}

TEST_F(GameManagerTest, TheLevelUpFlagStartsOnTheHudAndIsClearedSoTheNextReloadShowsHome) {
  // Start-up reads the flag while the scene loads, so it has to be stored before the load.
  PlayerPrefs::SetInt("LevelUp", 1);
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  // The flag is already back to 0 when the load returns, before the panels have changed.
  EXPECT_EQ(PlayerPrefs::GetInt("LevelUp"), 0);
  EXPECT_TRUE(Shown("HomePanel")) << "panel changes never happen within the call";
  RunFrames(1);
  EXPECT_FALSE(Shown("HomePanel"));
  EXPECT_TRUE(Shown("HUDPanel"));
  // The flag selects the opening panel only; play still has to be started from Waiting.
  EXPECT_TRUE(GameManager::Instance()->CheckState(States::Waiting));

  GameManager::Instance()->Replay();
  // The first frame carries out the reload and the second gives a panel change time to apply, so a
  // flag that was still set would show the HUD here.
  RunFrames(2);
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_FALSE(Shown("HUDPanel"));
}

TEST_F(GameManagerTest, ADuplicateInTheSameSceneDestroysItsOwnObject) {
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  GameManager* first = GameManager::Instance();
  GameObject* other = Create("Other");
  // Held by reference because the raw pointer must not be used once the object is destroyed.
  platform::Ref<GameObject> ref(other);
  other->AddComponent<GameManager>();
  // The frame gives the destruction time to take effect before the reference is read.
  RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameManager::Instance(), first);
}

TEST_F(GameManagerTest, AManagerDestroyedByAReloadReadsAsEmpty) {
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  // This is a copy, so it keeps pointing at the first manager while _instance moves on to the one
  // made by the reload.
  platform::Ref<GameManager> old = GameManager::_instance;
  engine().LoadScene("Main");
  RunFrames(1);
  EXPECT_FALSE(old);
  EXPECT_NE(GameManager::Instance(), nullptr);
}

// The flow components' needs and checks, as a data file meets them.
struct FlowFault {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  std::string scene;    // scenes/Main.json
  std::string message;  // after "scenes/Main.json: "
};

// Made of constants, so it is ready before kFlowFaults is filled at program start, which calls
// CanvasWithout.
const char* const kSiblings[] = {"PanelManager", "LevelManager", "ScoreManager", "AdsManager"};

// A Canvas with the manager and every sibling but `without`.
std::string CanvasWithout(const std::string& without) {
  // The manager comes first, ahead of its siblings, so the check for them has to look at the whole
  // object and not just at the components listed earlier. CanvasWithout("AdsManager") yields
  // GameManager, PanelManager, LevelManager and ScoreManager in that order.
  std::string components = R"({ "type": "GameManager" })";
  for (const char* sibling : kSiblings)
    if (without != sibling) components += std::string(R"(, { "type": ")") + sibling + R"(" })";
  return R"({ "objects": [{ "name": "Canvas", "components": [)" + components + "] }] }";
}

// Messages are compared in full. The object is named by its path from the root, so a nested panel
// reads "Canvas/HomePanel" while a root panel reads "HomePanel".
const FlowFault kFlowFaults[] = {
    {"NoPanelManager", CanvasWithout("PanelManager"),
     "object \"Canvas\": component GameManager: needs component PanelManager on the same object"},
    {"NoLevelManager", CanvasWithout("LevelManager"),
     "object \"Canvas\": component GameManager: needs component LevelManager on the same object"},
    {"NoScoreManager", CanvasWithout("ScoreManager"),
     "object \"Canvas\": component GameManager: needs component ScoreManager on the same object"},
    {"NoAdsManager", CanvasWithout("AdsManager"),
     "object \"Canvas\": component GameManager: needs component AdsManager on the same object"},
    {"HomePanelWithoutTheCanvas", R"({ "objects": [{ "name": "HomePanel", "components": [{ "type": "HomePanelManager" }] }] })",
     "object \"HomePanel\": component HomePanelManager: needs object \"Canvas\" with component GameManager in the scene"},
    {"HomePanelWithACanvasWithoutTheManager",
     R"({ "objects": [{ "name": "Canvas", "children": [{ "name": "HomePanel", "components": [{ "type": "HomePanelManager" }] }] }] })",
     "object \"Canvas/HomePanel\": component HomePanelManager: needs object \"Canvas\" with component GameManager in "
     "the scene: \"Canvas\" has no GameManager"},
    {"PanelOfAnotherName",
     R"({ "objects": [{ "name": "Canvas", "components": [{ "type": "PanelManager", "panels": ["#Canvas/Shop"] }],
                        "children": [{ "name": "Shop" }] }] })",
     "object \"Canvas\": component PanelManager: field \"panels\": element 0: \"Shop\" is not HomePanel, HUDPanel, "
     "LevelCompletePanel or GameOverPanel"},
    {"EmptyPanelEntry", R"({ "objects": [{ "name": "Canvas", "components": [{ "type": "PanelManager", "panels": [null] }] }] })",
     "object \"Canvas\": component PanelManager: field \"panels\": element 0: is empty; every entry names one of the "
     "four panels"},
};

class FlowFaultTest : public GameFixture, public ::testing::WithParamInterface<FlowFault> {};

TEST_P(FlowFaultTest, TheSceneDoesNotLoad) {
  // A scene that loads gives an empty string, so a row also fails when its fault goes unnoticed.
  EXPECT_EQ(LoadErrorOf({{"scenes/Main.json", GetParam().scene}}), "scenes/Main.json: " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Faults, FlowFaultTest, ::testing::ValuesIn(kFlowFaults),
                         [](const ::testing::TestParamInfo<FlowFault>& info) { return std::string(info.param.name); });

// The empty name equals no sibling, so all four are kept. This shows that the first four rows fail
// because of the one component left out.
TEST_F(GameManagerTest, ACompleteCanvasLoads) { EXPECT_EQ(LoadErrorOf({{"scenes/Main.json", CanvasWithout("")}}), ""); }

TEST_F(GameManagerTest, AManagerAddedFromCodeWithoutItsSiblingsSkipsTheLevelUpStartAndKeepsTheFlag) {
  // Start-up runs inside AddComponent, so the flag must be stored first.
  PlayerPrefs::SetInt("LevelUp", 1);
  GameObject* lone = Create("Lone");
  // Added ahead of the manager so that start-up finds a LevelManager but no PanelManager.
  lone->AddComponent<LevelManager>();
  // Adding from code does not fail on the gap, unlike a data file: the manager registers itself,
  // logs a line and stays usable.
  GameManager* gm = lone->AddComponent<GameManager>();
  ASSERT_EQ(GameManager::Instance(), gm);
  EXPECT_TRUE(log().Contains("GameManager on \"Lone\": no PanelManager on the same object; the level-up start is skipped"));
  EXPECT_EQ(PlayerPrefs::GetInt("LevelUp"), 1) << "the next complete start still goes to the HUD";
  RunFrames(2);
  EXPECT_TRUE(gm->CheckState(States::Waiting));
}

}  // namespace
}  // namespace game
