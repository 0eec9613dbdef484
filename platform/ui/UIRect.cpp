#include "platform/ui/UIRect.h"

#include "platform/ui/Canvas.h"

namespace platform {

LayoutRect UIRect::RectIn(const LayoutRect& parent) const {
  const Vec2 anchorLow = parent.PointAt(anchorMin);
  const Vec2 anchorHigh = parent.PointAt(anchorMax);
  const Vec2 size = (anchorHigh - anchorLow) + sizeDelta;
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

void UIRect::Stretch() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  anchoredPosition = Vec2(0.0f);
  sizeDelta = Vec2(0.0f);
}

void UIRect::Describe(Fields<UIRect>& f) {
  f.Field("anchorMin", &UIRect::anchorMin)
      .Field("anchorMax", &UIRect::anchorMax)
      .Field("pivot", &UIRect::pivot)
      .Field("anchoredPosition", &UIRect::anchoredPosition)
      .Field("sizeDelta", &UIRect::sizeDelta);
}

}  // namespace platform
