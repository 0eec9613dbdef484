#include "platform/ui/FitFrame.h"

#include <algorithm>

namespace platform {

float FitFrame::ScaleIn(const UiSpace& own) const {
  if (!(size.x >= 1.0f) || !(size.y >= 1.0f)) return 1.0f;
  return std::clamp(std::min(own.rect.width() / size.x, own.rect.height() / size.y), 0.0f, 1.0f);
}

UiSpace FitFrame::FrameIn(const UiSpace& own) const {
  if (!(size.x >= 1.0f) || !(size.y >= 1.0f)) return own;
  const float s = ScaleIn(own);
  // Frame units q map to the object's units as centre + s * (q - size / 2).
  UiSpace frame = own;
  frame.rect = LayoutRect{Vec2(0.0f), size};
  frame.offset = own.offset + own.scale * (own.rect.center() - s * size * 0.5f);
  frame.scale = own.scale * s;
  return frame;
}

void FitFrame::Describe(Fields<FitFrame>& f) { f.Field("size", &FitFrame::size).Range(1, 100000); }

}  // namespace platform
