/*
 * Passes one registry through the seven folder registrations in turn, util first and track last,
 * so that a single call covers the game.
 */
#include "game/Game.h"

#include "game/ads/Ads.h"
#include "game/flow/Flow.h"
#include "game/hero/Hero.h"
#include "game/levels/Levels.h"
#include "game/run/Run.h"
#include "game/track/Track.h"
#include "game/util/Util.h"

namespace game {

void Register(platform::Registry& registry) {
  util::Register(registry);
  flow::Register(registry);
  ads::Register(registry);
  levels::Register(registry);
  run::Register(registry);
  hero::Register(registry);
  track::Register(registry);
}

}  // namespace game
