#include "game/track/CoinPath.h"

#include "platform/paths/PathComponent.h"

namespace game {

void CoinPath::Describe(platform::Fields<CoinPath>& f) {
  f.Field("pathCreater", &CoinPath::pathCreater)
      .Field("prefItem", &CoinPath::prefItem)
      .Field("contItem", &CoinPath::contItem)
      .Field("step", &CoinPath::step);
}

void CoinPath::Start() {}

void CoinPath::CreatePathItems() {}

void CoinPath::CreateItems(const platform::Vec3&, const platform::Quat&) {}

}  // namespace game
