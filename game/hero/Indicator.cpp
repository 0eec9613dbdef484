/*
 * Registers the target position as the marker's one described field.
 */
#include "game/hero/Indicator.h"

namespace game {

void Indicator::Describe(platform::Fields<Indicator>& f) { f.Field("posTarget", &Indicator::posTarget); }

}  // namespace game
