#pragma once
// Turns a decoration on the hero toward the track part's camera.

#include "platform/core/Component.h"

namespace platform {
class Camera;
}

namespace game {

/// On a direct child of the hero body: faces the track part's own camera once that camera
/// has taken over the view.
class FeverLook : public platform::Component {
 public:
  /// Each frame: takes the hero's selected camera and looks at it.
  void Update() override;

  static void Describe(platform::Fields<FeverLook>& f);

 private:
  platform::Ref<platform::Camera> selCam;
};

}  // namespace game
