/*
 * Computes a rectangle from its parent's in RectIn, while rect and screenRect take theirs from the
 * space Canvas reports for the object, which also carries any Transform scale.
 */
#include "platform/ui/UIRect.h"

#include "platform/math/Text.h"
#include "platform/ui/Canvas.h"

namespace platform {

LayoutRect UIRect::RectIn(const LayoutRect& parent) const {
  const Vec2 anchorLow = parent.PointAt(anchorMin);
  const Vec2 anchorHigh = parent.PointAt(anchorMax);
  const Vec2 size = (anchorHigh - anchorLow) + sizeDelta;
  // On one axis, a parent from 0 to 1000 with anchors and pivot at 0.5, anchoredPosition 20 and
  // sizeDelta 100 puts the pivot at 520 and the rect from 470 to 570.
  const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  const Vec2 min = pivotPoint - size * pivot;
  return {min, min + size};
}

LayoutRect UIRect::rect() const {
  const std::optional<UiSpace> space = Canvas::SpaceOf(*gameObject());
  return space ? space->canvasRect() : LayoutRect{};
}

LayoutRect UIRect::screenRect() const {
  const std::optional<UiSpace> space = Canvas::SpaceOf(*gameObject());
  return space ? space->screenRect() : LayoutRect{};
}

// The pivot stays as it was: with no offset or extra size it cancels out in RectIn, which then
// gives the parent's rect.
void UIRect::Stretch() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  anchoredPosition = Vec2(0.0f);
  sizeDelta = Vec2(0.0f);
}

void UIRect::Describe(Fields<UIRect>& f) {
  f.Field("anchorMin", &UIRect::anchorMin).Range(0, 1)
      .Field("anchorMax", &UIRect::anchorMax).Range(0, 1)
      .Field("pivot", &UIRect::pivot).Range(0, 1)
      .Field("anchoredPosition", &UIRect::anchoredPosition)
      .Field("sizeDelta", &UIRect::sizeDelta).Range(-100000, 100000)
      .Apply(&UIRect::CheckAnchors);
}

std::string UIRect::CheckAnchors() {
  for (int axis = 0; axis < 2; ++axis) {
    if (anchorMin[axis] <= anchorMax[axis]) continue;
    const char* name = axis == 0 ? "x" : "y";
    const std::string why = std::string("field \"anchorMax\": ") + name + " " + FormatFloat(anchorMax[axis]) +
                            " is below anchorMin's " + FormatFloat(anchorMin[axis]);
    // Done after the message is built, because the message quotes the old value.
    anchorMax[axis] = anchorMin[axis];
    return why;
  }
  return {};
}

}  // namespace platform
