#pragma once
// The frames-per-second counter the player can ask for in the settings.

#include <string>

#include "platform/render/DrawList2D.h"
#include "platform/ui/LayoutRect.h"

namespace platform {

/// Counts frames on real time and shows the rate of the last half second ("60 fps") in the
/// lower left corner, just above the banner strip: clear of the HUD, which keeps to the top
/// of the screen, and of the screens' buttons, which keep to the middle.
class FrameRateCounter {
 public:
  /// Where the counter's text goes on a screen of `width` x `height` pixels (origin
  /// bottom-left).
  static LayoutRect Area(float width, float height);

  /// One frame of `unscaledSeconds` of real time.
  void Count(float unscaledSeconds);
  /// The text shown ("60 fps"; empty before half a second was counted).
  const std::string& text() const { return text_; }
  /// Draws the text on a dark band inside `Area` of the current screen.
  void Paint(DrawList2D& list) const;

 private:
  float seconds_ = 0.0f;
  int frames_ = 0;
  std::string text_;
};

}  // namespace platform
