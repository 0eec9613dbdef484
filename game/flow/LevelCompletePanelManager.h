#pragma once
// The level complete screen's controller.

#include "platform/core/Component.h"

namespace platform {
class Text;
}

namespace game {

/// Controller of the level complete panel: settles the best score, shows the result texts,
/// reports the win, may offer an interstitial and advances the stored level.
class LevelCompletePanelManager : public platform::Component {
 public:
  /// Title with the completed level's number ("Level 5").
  platform::Ref<platform::Text> levelTxt;
  /// Best score line ("Best: 120"), inside the `score` group.
  platform::Ref<platform::Text> bestScoreTxt;
  /// The new best score, inside the `newBest` group.
  platform::Ref<platform::Text> newBestScoreTxt;
  /// The running score total, inside the `score` group.
  platform::Ref<platform::Text> scoreTxt;
  /// Group shown when there is no new best; hidden in the scene.
  platform::Ref<platform::GameObject> score;
  /// Group shown for a new best; hidden in the scene.
  platform::Ref<platform::GameObject> newBest;

  /// Panel shown: best score, texts, "level_finish" with "win", interstitial when the pacing
  /// timer allows, stored level advanced by one.
  void OnEnable() override;
  /// Next button: sets the level-up flag and reloads the scene.
  void OnClickNextBtn();

  static void Describe(platform::Fields<LevelCompletePanelManager>& f);
};

}  // namespace game
