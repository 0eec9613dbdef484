#include "game/track/PixelPath.h"

#include "platform/paths/PathComponent.h"

namespace game {

void PixelPath::Describe(platform::Fields<PixelPath>& f) {
  using platform::FieldUse;
  f.Field("itemEventID", &PixelPath::itemEventID)
      .Field("pathCreater", &PixelPath::pathCreater, FieldUse::Runtime)
      .Field("isPier", &PixelPath::isPier)
      .Field("contPath", &PixelPath::contPath)
      .Field("prefItem", &PixelPath::prefItem)
      .Field("contItem", &PixelPath::contItem)
      .Field("objWidth", &PixelPath::objWidth)
      .Field("selectColorID", &PixelPath::selectColorID, FieldUse::Runtime)
      .Field("_TYPE", &PixelPath::_TYPE);
}

void PixelPath::SetTYPE(int v) { _TYPE = v; }

void PixelPath::CreatePathItems() {}

float PixelPath::GetSize(int) const { return 0.0f; }

void PixelPath::CreateItems(const platform::Vec3&, const platform::Quat&) {}

}  // namespace game
