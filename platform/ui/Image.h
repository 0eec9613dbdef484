#pragma once
// A coloured shape or picture, optionally filled only in part (gauges, timers).

#include <memory>

#include "platform/ui/Graphic.h"

namespace platform {

/// Draws its object's rect in `color`: a plain rectangle, an ellipse or a rounded rectangle
/// (generated in code), textured with `sprite` when one is given. With `type` Filled only the
/// part `fillAmount` (0..1) of the shape is drawn: from the `fillOrigin` side for the
/// horizontal and vertical methods, or as a pie about the rect's centre for Radial360.
class Image : public Graphic {
 public:
  /// Whole shape, or only the part given by the fill.
  enum class Type { Simple, Filled };
  /// How a filled image grows with its fill amount.
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// The outline drawn when there is no sprite (and the clip of the sprite when there is).
  enum class Shape { Rect, Circle, RoundedRect };

  /// Whole or filled ("imageType" in data files, since "type" names the component).
  Type type = Type::Simple;
  /// How the fill grows.
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left (0..3 in data; other values written from
  /// code count as 0).
  int fillOrigin = 0;
  /// Radial fill direction: clockwise when true.
  bool fillClockwise = true;
  /// The outline.
  Shape shape = Shape::Rect;
  /// Corner radius of a rounded rectangle, own reference units (0..10000; drawn at most half
  /// the shorter side).
  float cornerRadius = 20.0f;
  /// A picture stretched over the rect (white when null), set from code; not a designer
  /// field. The bitmap is shared, so it outlives every frame that draws it.
  std::shared_ptr<const Bitmap> sprite;

  /// The drawn fraction of a filled image, 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Sets the fill, clamped into 0..1 without a log line; a value that is not finite is
  /// refused with a log line and the fill stays.
  void SetFillAmount(float value);

  /// See `Graphic::Draw`.
  void Draw(DrawList2D& list, const UiSpace& space) const override;
  /// Clamps the fill after a load or a copy.
  void AfterFieldsSet() { SetFillAmount(fillAmount_); }
  /// The designer fields (see the members above) and the load hook.
  static void Describe(Fields<Image>& f);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform
