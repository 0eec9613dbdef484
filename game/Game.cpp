#include "game/Game.h"

#include "game/ads/Ads.h"
#include "game/flow/Flow.h"
#include "game/levels/Levels.h"
#include "game/util/Util.h"

namespace game {

void Register(platform::Registry& registry) {
  util::Register(registry);
  flow::Register(registry);
  ads::Register(registry);
  levels::Register(registry);
}

}  // namespace game
