/*
 * Registers the record's position, horizontal scale and part table as described fields.
 */
#include "game/levels/CustomData.h"

namespace game {

void CustomData::Describe(platform::Fields<CustomData>& f) {
  f.Field("pos", &CustomData::pos).Field("scaleXZ", &CustomData::scaleXZ).Field("pathDepth", &CustomData::pathDepth);
}

}  // namespace game
