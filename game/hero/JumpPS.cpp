/*
 * Describes no fields, as the component holds no data.
 */
#include "game/hero/JumpPS.h"

namespace game {

void JumpPS::Describe(platform::Fields<JumpPS>&) {}

}  // namespace game
