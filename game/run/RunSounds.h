#pragma once
// What the run and its screens sound like: the music, coins, fever, perfect, the level's end
// and every button.

#include "game/flow/States.h"
#include "platform/core/Component.h"

namespace game {

/// On the run controller's object. It only reads the game, once a frame:
/// - the music loop starts with the first scene and plays on across levels, a little lower
///   while fever runs;
/// - a coin counted (the run's coin count went up): a two-note chime;
/// - fever starting: a rising sweep;
/// - the HUD's "Perfect" label starting to play: a bright sparkle;
/// - the run's state turning `Completed`: a short fanfare; turning `GameOver`: a falling
///   three-note figure;
/// - any button clicked, on any screen (through the event system's click observers): a click.
class RunSounds final : public platform::Component {
 public:
  /// Follows every button click of the engine.
  void OnEnable() override;
  /// Stops following them.
  void OnDisable() override;
  /// Starts the music (a no-op while it plays).
  void Start() override;
  /// Plays what changed since the last frame.
  void Update() override;

  static void Describe(platform::Fields<RunSounds>& f);

 private:
  int clickObserver_ = 0;
  bool seen_ = false;  // the counters have been read once
  int coins_ = 0;
  bool fever_ = false;
  States state_ = States::Waiting;
  bool perfectPlaying_ = false;
  float perfectTime_ = 0.0f;
};

}  // namespace game
