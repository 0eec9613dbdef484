#pragma once
// Labels of the stored progress on a screen: the level to play, the best score.

#include <string>

#include "platform/core/Component.h"

namespace platform {
class Text;
}

namespace game {

/// On a screen's panel (the home screen, the game over screen): each time the panel is
/// shown, and again at its first frame, writes the stored progress into its labels, through
/// the `GameManager`'s progress store (its read operations only): `levelTxt` =
/// "Level N" (the stored level, the one to play next or just lost), `bestTxt` = "Best: M"
/// (the stored best score; the label is hidden while there is none yet). Either label may
/// be left empty. It changes nothing stored.
class ProgressLabels final : public platform::Component {
 public:
  /// "Level N".
  platform::Ref<platform::Text> levelTxt;
  /// "Best: M", hidden while the best score is 0.
  platform::Ref<platform::Text> bestTxt;

  /// Panel shown: the labels as the store holds it now.
  void OnEnable() override;
  /// First frame: again, once every manager of the scene has woken.
  void Start() override;

  static void Describe(platform::Fields<ProgressLabels>& f);

 private:
  void Write();
};

}  // namespace game
