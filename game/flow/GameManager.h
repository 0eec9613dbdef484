#pragma once
// The game's one state and the start-up that follows every load of the scene.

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

  static void Describe(platform::Fields<GameManager>& f);

 private:
  States gameState = States::Waiting;
};

}  // namespace game
