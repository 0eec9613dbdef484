#pragma once
// The pointer in the engine's vocabulary: `Input::GetMouseButtonDown(0)`.

#include "platform/math/Types.h"

namespace platform {

/// The current engine's pointer. Button 0 is the left mouse button and the first touch
/// finger; other buttons are never pressed. Without an engine nothing is pressed.
class Input {
 public:
  /// The button went down (seen once by Update in its frame, once by FixedUpdate).
  static bool GetMouseButtonDown(int button);
  /// The button is held.
  static bool GetMouseButton(int button);
  /// The button went up.
  static bool GetMouseButtonUp(int button);
  /// Pointer position in pixels, origin bottom-left.
  static Vec2 mousePosition();
};

}  // namespace platform
