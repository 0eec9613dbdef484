/*
 * Exposes the door's number to data files as "ID".
 */
#include "game/levels/PathDoor.h"

namespace game {

void PathDoor::Describe(platform::Fields<PathDoor>& f) { f.Field("ID", &PathDoor::ID); }

}  // namespace game
