#pragma once
// A bar showing a value between a minimum and a maximum (progress, health).

#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace platform {

/// Shows `value()` within [minValue(), maxValue()]. The slider draws its background (its
/// `color`) over its rect and a fill proportional to `normalizedValue()`: either the built-in
/// fill (`fillColor`, drawn by the slider) or, when `fillRect` is set, by moving that
/// object's anchors along the slider's direction (the object draws itself, e.g. with an
/// Image). The value is clamped into the range on every write and whenever the range
/// changes; a range whose maximum is below its minimum clamps into [maximum, minimum]. The
/// pointer does not drag the slider.
class Slider : public Graphic {
 public:
  /// Which way the fill grows.
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  /// Not a raycast target by default: the pointer does not drag it.
  Slider() { raycastTarget = false; }

  /// Which way the fill grows.
  Direction direction = Direction::LeftToRight;
  /// Colour of the built-in fill (not used when `fillRect` is set).
  Rgba fillColor{1.0f, 1.0f, 1.0f, 1.0f};
  /// An object whose anchors the slider drives to show the fill (a child, usually with an
  /// Image and zero sizeDelta); empty: the built-in fill.
  Ref<UIRect> fillRect;

  /// Lower end of the range.
  float minValue() const { return minValue_; }
  /// Sets the lower end (rounded when `wholeNumbers`); re-clamps the value.
  void SetMinValue(float value);
  /// Upper end of the range.
  float maxValue() const { return maxValue_; }
  /// Sets the upper end (rounded when `wholeNumbers`); re-clamps the value.
  void SetMaxValue(float value);
  /// The value, within the range.
  float value() const { return value_; }
  /// Sets the value, clamped into the range (rounded when `wholeNumbers`). A non-finite
  /// value is logged and ignored.
  void SetValue(float value);
  /// Only whole numbers for the range and the value.
  bool wholeNumbers() const { return wholeNumbers_; }
  /// Turns whole numbers on or off; turning them on rounds the range and the value.
  void SetWholeNumbers(bool value);
  /// The value as 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;
  /// Sets the value from 0..1 of the range.
  void SetNormalizedValue(float value);

  /// See `Graphic::Draw`.
  void Draw(DrawList2D& list, const UiSpace& space) const override;
  /// After a load or a copy: refuses a value outside the range (a load fails; the value is
  /// clamped), rounds for whole numbers and places the fill.
  std::string AfterFieldsSet();
  /// The designer fields (see the members above) and the load hook.
  static void Describe(Fields<Slider>& f);

 private:
  void Settle();
  float Round(float v) const;

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
};

}  // namespace platform
