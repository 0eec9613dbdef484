#pragma once
// The game's one state and the start-up that follows every load of the scene.

#include <string_view>

#include "game/flow/States.h"
#include "platform/core/Component.h"

namespace game {

class PanelManager;
class LevelManager;
class ScoreManager;
class AdsManager;

/// Owns the game state. Sits on the "Canvas" object with its four siblings, which its field
/// table requires (PanelManager, LevelManager, ScoreManager, AdsManager: a scene whose object
/// lacks one does not load). A singleton:
/// a second one in the same scene destroys its own object at creation; one destroyed by a
/// scene reload reads as empty and the next scene's manager takes over.
class GameManager : public platform::Component {
 public:
  /// The singleton, or null once it is gone.
  static GameManager* Instance() { return _instance.Get(); }
  static platform::Ref<GameManager> _instance;

  /// Taken at creation from the same object.
  platform::Ref<PanelManager> panelManager;
  platform::Ref<LevelManager> levelManager;
  platform::Ref<ScoreManager> scoreManager;
  platform::Ref<AdsManager> adsManager;

  /// Start-up: frame rate, singleton, attribution, siblings, and the HUD straight away when
  /// the previous run ended with the next button. Without a PanelManager or LevelManager
  /// beside it (one added from code) it logs that and skips the level-up start, leaving the
  /// stored flag as it is.
  void Awake() override;

  /// True exactly when `state` is the current state.
  bool CheckState(States state) const { return gameState == state; }
  /// `Replay` reloads the scene and leaves the state; any other value becomes the state.
  void SetState(States state);
  /// Reloads the active scene by its name.
  void Replay();

  /// True once the run of this scene has its result: the state is `GameOver` or `Completed`.
  bool IsRunOver() const { return gameState == States::GameOver || gameState == States::Completed; }
  /// Claims the one result of this scene's run. When the run has no result yet, the state
  /// becomes `result` (`GameOver` or `Completed`) and the call returns true: the caller then
  /// shows its screen and stores what the result stores. Once the run has a result, the call
  /// logs the refused end (naming `by`, the caller) and returns false, leaving the state, the
  /// store and the panels alone, so a player never sees a second result. Any other `result`
  /// is refused with a log line. Every end of a run (the run controller's celebration and game
  /// over, the finish and death triggers) goes through here.
  bool ClaimRunEnd(States result, std::string_view by);

  static void Describe(platform::Fields<GameManager>& f);

 private:
  States gameState = States::Waiting;
};

}  // namespace game
