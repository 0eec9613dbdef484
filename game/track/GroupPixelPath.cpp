#include "game/track/GroupPixelPath.h"

#include "game/track/PixelPath.h"

namespace game {

void GroupPixelPath::Describe(platform::Fields<GroupPixelPath>& f) {
  using platform::FieldUse;
  f.Field("contRowItems", &GroupPixelPath::contRowItems)
      .Field("isCurve", &GroupPixelPath::isCurve)
      .Field("listColors", &GroupPixelPath::listColors, FieldUse::Runtime)
      .Field("listPaths", &GroupPixelPath::listPaths, FieldUse::Runtime);
}

void GroupPixelPath::SetSelectColorGroup(int v) { _selectColor = v; }

void GroupPixelPath::changeColor() {}

void GroupPixelPath::changeColorPipe() {}

void GroupPixelPath::Awake() {}

void GroupPixelPath::Start() {}

void GroupPixelPath::changeSize() {}

void GroupPixelPath::OrderPaths() {}

void GroupPixelPath::ChangePos(PixelPath*, float) {}

void GroupPixelPath::swapColors(int) {}

}  // namespace game
