#pragma once
// The size of the screen (window or offscreen target) in pixels.

namespace platform {

/// Pixel size of the screen the game draws to; set by the window loop or the test fixture.
class Screen {
 public:
  /// Width in pixels (540 until a window or test sets it).
  static int width();
  /// Height in pixels (960 until set).
  static int height();
  /// Sets the size; values below 1 are taken as 1.
  static void SetSize(int width, int height);
};

}  // namespace platform
