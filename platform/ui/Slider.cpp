/*
 * Keeps a value inside a range and shows it as a partly filled rect. The setters and the load hook
 * all end in `Settle`, which rounds and clamps the value and moves the anchors of the fill object
 * when there is one. Without a fill object `Draw` paints the filled part itself, using the same
 * `FillPart` geometry.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/math/Text.h"

namespace platform {
namespace {

// The part of `r` that a fill of `t` (0..1) covers when growing in `direction`.
LayoutRect FillPart(const LayoutRect& r, Slider::Direction direction, float t) {
  // One edge stays and the opposite one moves: in a unit rect with `t` 0.25, RightToLeft covers x
  // from 0.75 to 1.
  LayoutRect part = r;
  switch (direction) {
    case Slider::Direction::LeftToRight: part.max.x = r.min.x + t * r.width(); break;
    case Slider::Direction::RightToLeft: part.min.x = r.max.x - t * r.width(); break;
    case Slider::Direction::BottomToTop: part.max.y = r.min.y + t * r.height(); break;
    case Slider::Direction::TopToBottom: part.min.y = r.max.y - t * r.height(); break;
  }
  return part;
}

}  // namespace

float Slider::Round(float v) const { return wholeNumbers_ ? std::round(v) : v; }

void Slider::Settle() {
  // The minimum may be larger than the maximum, but `std::clamp` needs its bounds in order.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  value_ = std::clamp(Round(value_), lo, hi);
  if (UIRect* fill = fillRect.Get()) {
    // The fill object spans the part of the slider's rect that the value covers.
    const LayoutRect part = FillPart(LayoutRect{Vec2(0.0f), Vec2(1.0f)}, direction, normalizedValue());
    fill->anchorMin = part.min;
    fill->anchorMax = part.max;
  }
}

void Slider::SetMinValue(float value) {
  if (!std::isfinite(value)) {
    LogWarning("Slider \"" + name() + "\": ignored a minimum that is not a finite number");
    return;
  }
  // A narrower range moves the value too: with 0..10 and a value of 3, a minimum of 5 makes the
  // value 5.
  minValue_ = Round(value);
  Settle();
}

void Slider::SetMaxValue(float value) {
  if (!std::isfinite(value)) {
    LogWarning("Slider \"" + name() + "\": ignored a maximum that is not a finite number");
    return;
  }
  maxValue_ = Round(value);
  Settle();
}

void Slider::SetValue(float value) {
  if (!std::isfinite(value)) {
    LogWarning("Slider \"" + name() + "\": ignored a value that is not a finite number");
    return;
  }
  value_ = value;
  Settle();
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  // The bounds are rounded as well, otherwise clamping to a bound such as 9.6 could give a
  // fraction again. Switching back does not restore lost fractions.
  minValue_ = Round(minValue_);
  maxValue_ = Round(maxValue_);
  Settle();
}

float Slider::normalizedValue() const {
  const float range = maxValue_ - minValue_;
  if (range == 0.0f) return 0.0f;
  // This also holds for a reversed range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - minValue_) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
  if (!std::isfinite(value)) {
    LogWarning("Slider \"" + name() + "\": ignored a value that is not a finite number");
    return;
  }
  // `SetValue` rounds afterwards: 0.25 of 10..20 is 12.5, which becomes 13 with whole numbers on.
  SetValue(minValue_ + std::clamp(value, 0.0f, 1.0f) * (maxValue_ - minValue_));
}

std::string Slider::AfterFieldsSet() {
  minValue_ = Round(minValue_);
  maxValue_ = Round(maxValue_);
  // A value outside its own range is a designer's mistake; the setters clamp quietly, but a
  // data file says what it means.
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  std::string why;
  // Tested before `Settle`, which would clamp the evidence away, and before rounding: 10.4 is
  // reported against a maximum of 10 even with whole numbers on. The negated form catches NaN too.
  if (!(value_ >= low && value_ <= high)) {
    why = "field \"value\": " + FormatFloat(value_) + " is outside minValue..maxValue " + FormatFloat(minValue_) + ".." +
          FormatFloat(maxValue_);
  }
  Settle();
  return why;
}

void Slider::Draw(DrawList2D& list, const UiSpace& space) const {
  const LayoutRect r = space.screenRect();
  const Rgba background = drawColor();
  if (background.a > 0.0f) list.AddRect(r.min, r.max, background);
  // With a fill object set, that object shows the value through its anchors.
  if (!fillRect.IsEmpty()) return;
  const float t = normalizedValue();
  if (!(t > 0.0f)) return;
  const LayoutRect own = FillPart(space.rect, direction, t);
  // `FromCorners` puts the corners back in order should the mapping to the screen flip an axis.
  const LayoutRect part = LayoutRect::FromCorners(space.ToScreen(own.min), space.ToScreen(own.max));
  // The fill takes the state tint but not the base `color`, which belongs to the background.
  list.AddRect(part.min, part.max, fillColor * tint());
}

void Slider::Describe(Fields<Slider>& f) {
  DescribeGraphic(f);
  // The table writes the members directly, past the setters, so `AfterFieldsSet` has to do their
  // rounding and clamping.
  f.Field("minValue", &Slider::minValue_)
      .Field("maxValue", &Slider::maxValue_)
      .Field("value", &Slider::value_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Enum("direction", &Slider::direction,
            {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}})
      .Field("fillColor", &Slider::fillColor)
      .Field("fillRect", &Slider::fillRect)
      .Apply(&Slider::AfterFieldsSet);
}

}  // namespace platform
