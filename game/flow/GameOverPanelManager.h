#pragma once
// The game over screen's controller.

#include "platform/core/Component.h"

namespace platform {
class Text;
}

namespace game {

/// Controller of the game over panel: settles the best score, shows the result texts,
/// reports the loss, may offer an interstitial and clears the stored running total.
class GameOverPanelManager : public platform::Component {
 public:
  /// Best score line ("Best: 120").
  platform::Ref<platform::Text> bestScoreTxt;
  /// The running score total.
  platform::Ref<platform::Text> scoreTxt;

  /// Panel shown: best score, texts, "level_finish" with "lose", interstitial when the
  /// pacing timer allows, stored running total cleared.
  void OnEnable() override;
  /// Replay button: reloads the scene, which opens on the home screen.
  void OnClickReplayBtn();

  static void Describe(platform::Fields<GameOverPanelManager>& f);
};

}  // namespace game
