#include "game/track/PipePath.h"

#include "platform/paths/PathComponent.h"

namespace game {

void PipePath::Describe(platform::Fields<PipePath>& f) {
  f.Field("pathCreater", &PipePath::pathCreater)
      .Field("prefItem", &PipePath::prefItem)
      .Field("contItem", &PipePath::contItem);
}

void PipePath::Start() {}

void PipePath::CreatePathItems() {}

void PipePath::CreateItems(const platform::Vec3&, const platform::Quat&) {}

}  // namespace game
