#pragma once
// The in-run HUD's controller.

#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Animator;
class Slider;
class Text;
}  // namespace platform

namespace game {

/// Controller of the HUD panel: level texts, the first tip, the perfect animation, and the
/// first press that starts play. Needs the game manager on "Canvas" in its scene (checked
/// when the scene loads).
class HUDPanelManager : public platform::Component {
 public:
  /// Progress through the level (0 to the summed path length, world units); maximum and
  /// value are set by the run controller.
  platform::Ref<platform::Slider> levelSlider;
  /// Number of the current level.
  platform::Ref<platform::Text> currentLvlTxt;
  /// Number of the next level.
  platform::Ref<platform::Text> nextLvlTxt;
  /// Run score, written by the run controller.
  platform::Ref<platform::Text> scoreTxt;
  /// Coin count, written by the run controller.
  platform::Ref<platform::Text> coinTxt;
  /// Hint overlays; only the first entry is used, and it must exist.
  std::vector<platform::Ref<platform::GameObject>> tips;
  /// Plays the state "Perfect".
  platform::Ref<platform::Animator> animPerfect;

  /// The perfect flag of the current jump section.
  bool isPrefect() const { return _isPerfect; }
  /// Stores the flag; true plays "Perfect" on `animPerfect`, false plays nothing.
  void SetIsPrefect(bool v);
  /// Clears the perfect flag without playing anything; available to the perfect animation.
  void HidePerfect();

  /// Panel shown: pacing timer on, "level_start" event, level texts, perfect flag cleared,
  /// first tip shown while waiting.
  void OnEnable() override;
  /// Each frame: the first press while waiting starts play; the tip is hidden once playing.
  void Update() override;

  static void Describe(platform::Fields<HUDPanelManager>& f);

 private:
  /// The first entry of `tips`, or null.
  platform::GameObject* FirstTip() const;

  bool hideTip = false;
  bool _isPerfect = false;
};

}  // namespace game
