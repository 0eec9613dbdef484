#pragma once
// The rectangle of a user-interface object, placed against its parent's rectangle.

#include "platform/core/Engine.h"
#include "platform/ui/LayoutRect.h"

namespace platform {

/// Places an object under a canvas, in canvas reference units, the way a rect transform
/// does. The anchors mark a region of the parent rect (0..1 of its width and height); when
/// both anchors are equal the object has the fixed size `sizeDelta`, otherwise it stretches
/// with the region and `sizeDelta` is added to the region's size. The pivot (0..1 of the
/// object's own rect) is the point that `anchoredPosition` places, measured from the point
/// of the anchor region at the pivot's fractions; it is also the centre of the Transform's
/// local scale. Objects under a canvas without a UIRect take their parent's rect.
class UIRect : public Component {
 public:
  /// Lower-left anchor, 0..1 of the parent rect (each at most `anchorMax`'s: a load with an
  /// anchor region turned inside out fails).
  Vec2 anchorMin{0.5f, 0.5f};
  /// Upper-right anchor, 0..1 of the parent rect.
  Vec2 anchorMax{0.5f, 0.5f};
  /// The object's reference point, 0..1 of its own rect ((0.5, 0.5) the centre).
  Vec2 pivot{0.5f, 0.5f};
  /// The pivot's offset from its anchor reference point, reference units.
  Vec2 anchoredPosition{0.0f};
  /// Size added to the anchor region's size, reference units (the size itself when the
  /// anchors coincide; each -100000..100000).
  Vec2 sizeDelta{100.0f, 100.0f};

  /// The rect this UIRect gives inside `parent` (both in the parent's own units).
  LayoutRect RectIn(const LayoutRect& parent) const;
  /// The object's rect in canvas reference units (after any Transform scale), origin at the
  /// bottom-left of the screen; an empty rect at the origin when it is not under a canvas.
  LayoutRect rect() const;
  /// The object's rect in screen pixels, origin bottom-left (empty when not under a canvas).
  LayoutRect screenRect() const;
  /// Sets both anchors to stretch over the whole parent, with no offset or extra size.
  void Stretch();

  /// The designer fields (see the members above).
  static void Describe(Fields<UIRect>& f);
  /// Empty when each anchor of `anchorMin` is at most `anchorMax`'s; else the reason (and
  /// `anchorMax` is raised to `anchorMin`).
  std::string CheckAnchors();
};

}  // namespace platform
