#pragma once
// Where one UI object sits: its rectangle in its own units and the map from those units to
// the canvas and to the screen.

#include "platform/math/Types.h"
#include "platform/ui/LayoutRect.h"

namespace platform {

/// The layout of one object under a canvas. `rect` is the object's rectangle in its own
/// units (the units its children are laid out in); `scale` and `offset` map those units to
/// canvas reference units (canvas = offset + scale * own), which differ from the own units
/// only under a Transform local scale other than 1. `pixelsPerUnit` is the canvas scale
/// factor (screen pixels per reference unit).
struct UiSpace {
  LayoutRect rect;
  Vec2 scale{1.0f};
  Vec2 offset{0.0f};
  float pixelsPerUnit = 1.0f;

  /// An own-units point in canvas reference units (origin bottom-left of the screen).
  Vec2 ToCanvas(const Vec2& point) const { return offset + scale * point; }
  /// An own-units point in screen pixels (origin bottom-left).
  Vec2 ToScreen(const Vec2& point) const { return ToCanvas(point) * pixelsPerUnit; }
  /// The rectangle in canvas reference units.
  LayoutRect canvasRect() const { return LayoutRect::FromCorners(ToCanvas(rect.min), ToCanvas(rect.max)); }
  /// The rectangle in screen pixels.
  LayoutRect screenRect() const { return LayoutRect::FromCorners(ToScreen(rect.min), ToScreen(rect.max)); }
};

}  // namespace platform
