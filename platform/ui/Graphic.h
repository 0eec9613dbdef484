#pragma once
// Base of the user-interface components that draw: Text, Image, Slider.

#include "platform/core/Engine.h"
#include "platform/render/Colorable.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiSpace.h"

namespace platform {

/// Something a canvas draws in its object's rect. `Canvas::Paint` calls `Draw` for every
/// active and enabled graphic, in hierarchy order; the last drawn under the pointer is the
/// one the pointer hits when it is a raycast target.
class Graphic : public Component, public Colorable {
 public:
  /// Base colour, multiplied into everything the graphic draws (0..1 per channel).
  Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Whether the graphic takes the pointer (and hides what lies below it from the pointer).
  bool raycastTarget = true;

  /// A colour multiplied over `color` by a button that uses this graphic to show its state
  /// (white by default). Not a designer field.
  const Rgba& tint() const { return tint_; }
  /// Sets the state tint.
  void SetTint(const Rgba& value) { tint_ = value; }
  /// `color` times `tint()`.
  Rgba drawColor() const { return color * tint_; }

  /// The base colour (what colour animations key).
  Rgba GetColor() const override { return color; }
  /// Sets the base colour.
  void SetColor(const Rgba& value) override { color = value; }

  /// When: from `Canvas::Paint` (a UI painter at the frame end), for a graphic on an active
  /// object of the canvas, parents before children and siblings in order. Exists: the
  /// frame's final scene and this object's layout, `space` (own units mapped to screen
  /// pixels). May: append the graphic's triangles to `list`; it must not change the scene.
  virtual void Draw(DrawList2D& list, const UiSpace& space) const = 0;

  /// Adds the fields every graphic has ("color", "raycastTarget") to a type's table.
  template <class T> static void DescribeGraphic(Fields<T>& f) {
    f.Field("color", &Graphic::color).Range(0, 1).Field("raycastTarget", &Graphic::raycastTarget);
  }

 private:
  Rgba tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace platform
