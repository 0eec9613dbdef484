#pragma once
// A frame of a fixed design size for an object's children, shrunk to fit any screen.

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"
#include "platform/ui/UiSpace.h"

namespace platform {

/// Lays out the children of its object in a frame of `size` reference units instead of the
/// object's own rect: the frame is centred in the rect and, where the rect is smaller in
/// either direction (a landscape or a wide fullscreen window showing a portrait screen),
/// shrunk evenly until it fits, never grown. So a screen designed for the 1080 x 1920
/// portrait reference keeps its arrangement on any screen, with nothing drawn over anything
/// else; the object's own graphics (a veil behind the screen) still cover its whole rect.
/// In data: `{"type": "FitFrame", "size": [1080, 1920]}`.
class FitFrame final : public Component {
 public:
  /// The size the children are laid out in, reference units (each 1..100000).
  Vec2 size{1080.0f, 1920.0f};

  /// How much the frame is shrunk in `own` (the object's layout): 1 where it fits as it is.
  float ScaleIn(const UiSpace& own) const;
  /// The layout the children get, from the object's own layout `own`.
  UiSpace FrameIn(const UiSpace& own) const;

  /// The designer fields (see the members above).
  static void Describe(Fields<FitFrame>& f);
};

}  // namespace platform
