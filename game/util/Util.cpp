/*
 * Registers nothing: the function body is empty and ignores its registry.
 */
#include "game/util/Util.h"

namespace game::util {

void Register(platform::Registry&) {}

}  // namespace game::util
