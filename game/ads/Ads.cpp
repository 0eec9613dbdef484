#include "game/ads/Ads.h"

#include "game/ads/AdsManager.h"

namespace game::ads {

void Register(platform::Registry& registry) { registry.Add<AdsManager>("AdsManager"); }

}  // namespace game::ads
