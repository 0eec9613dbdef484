/*
 * Holds the state of a run and starts up each loaded scene. Awake settles which manager is the
 * single instance, starts attribution, collects the sibling components and, when a level-up is
 * stored, replaces the home screen with the HUD. After that the state changes through SetState, or
 * through ClaimRunEnd for results. Replay reloads the scene, whose new manager begins in Waiting.
 */
#include "game/flow/GameManager.h"

#include <string>

#include "game/ads/AdsManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/ScoreManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/BuildSettings.h"
#include "platform/services/Attribution.h"
#include "platform/time/Application.h"

namespace game {

platform::Ref<GameManager> GameManager::_instance;

void GameManager::Describe(platform::Fields<GameManager>& f) {
  using platform::FieldUse;
  f.Field("panelManager", &GameManager::panelManager, FieldUse::Runtime)
      .Field("levelManager", &GameManager::levelManager, FieldUse::Runtime)
      .Field("scoreManager", &GameManager::scoreManager, FieldUse::Runtime)
      .Field("adsManager", &GameManager::adsManager, FieldUse::Runtime)
      .Needs<PanelManager>()
      .Needs<LevelManager>()
      .Needs<ScoreManager>()
      .Needs<AdsManager>();
}

void GameManager::Awake() {
  platform::Application::SetTargetFrameRate(60);
  // A duplicate leaves before attribution and the level-up start, so neither runs twice in a
  // scene. Its siblings go too, since the whole object is destroyed.
  if (_instance && _instance.Get() != this) {
    platform::Destroy(gameObject());
    return;
  }
  _instance = this;

  const platform::BuildSettings& settings = platform::BuildSettings::Current();
  platform::AttributionService& attribution = platform::AttributionService::Get();
  attribution.SetDeveloperKey(settings.attributionDevKey);
  attribution.Init(settings.attributionDevKey, settings.attributionReceiver);

  panelManager = GetComponent<PanelManager>();
  levelManager = GetComponent<LevelManager>();
  scoreManager = GetComponent<ScoreManager>();
  adsManager = GetComponent<AdsManager>();

  // A manager added from code to an object without its siblings starts without them; the
  // level-up start then waits (the flag stays stored) until a complete Canvas loads.
  if (!panelManager || !levelManager) {
    platform::LogWarning("GameManager on \"" + name() + "\": no " + (panelManager ? "LevelManager" : "PanelManager") +
                  " on the same object; the level-up start is skipped");
    return;
  }
  // The flag is cleared here so that a later load opens on the home screen unless it is set again.
  // The state is set before the HUD opens, so code run by the opening already sees Waiting.
  if (levelManager->IsLevelUp()) {
    panelManager->ChangePanelState(Panels::HomePanel, false, 0.0f);
    levelManager->LevelUp(false);
    gameState = States::Waiting;
    panelManager->ChangePanelState(Panels::HUDPanel, true, 0.0f);
  }
}

void GameManager::SetState(States state) {
  // Replay is a command and is not stored, so IsRunOver() keeps its answer until the scene is
  // replaced.
  if (state == States::Replay) {
    Replay();
    return;
  }
  gameState = state;
}

// The first valid claim wins: after GameOver, a claim of Completed returns false and the state
// stays GameOver. Callers must check the result before showing a screen or storing anything.
bool GameManager::ClaimRunEnd(States result, std::string_view by) {
  if (result != States::GameOver && result != States::Completed) {
    platform::LogWarning(std::string(by) + ": a run ends only in GameOver or Completed, not in state " +
                  std::to_string(static_cast<int>(result)));
    return false;
  }
  if (IsRunOver()) {
    platform::LogWarning(std::string(by) + ": the run already ended in " +
                  (gameState == States::GameOver ? "GameOver" : "Completed") + ", this end is ignored");
    return false;
  }
  gameState = result;
  return true;
}

void GameManager::Replay() { platform::SceneManager::LoadScene(platform::SceneManager::GetActiveSceneName()); }

}  // namespace game
