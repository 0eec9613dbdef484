#include "game/ads/AdsManager.h"

namespace game {

void AdsManager::Describe(platform::Fields<AdsManager>&) {}

}  // namespace game
