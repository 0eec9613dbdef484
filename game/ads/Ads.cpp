/*
 * Adds the two advertising components to the caller's registry, each under its class name.
 */
#include "game/ads/Ads.h"

#include "game/ads/AdsManager.h"
#include "game/ads/SessionTimer.h"

namespace game::ads {

void Register(platform::Registry& registry) {
  registry.Add<AdsManager>("AdsManager");
  registry.Add<SessionTimer>("SessionTimer");
}

}  // namespace game::ads
