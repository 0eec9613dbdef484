#pragma once
// The home screen's controller.

#include "platform/core/Component.h"

namespace game {

/// Controller of the home panel; its play button starts the run's waiting state. Needs the
/// game manager on "Canvas" in its scene (checked when the scene loads).
class HomePanelManager : public platform::Component {
 public:
  /// Hides the home panel, sets `Waiting`, shows the HUD.
  void OnClickPlayBtn();

  static void Describe(platform::Fields<HomePanelManager>& f);
};

}  // namespace game
