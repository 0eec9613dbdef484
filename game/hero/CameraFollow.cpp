#include "game/hero/CameraFollow.h"

namespace game {

void CameraFollow::Describe(platform::Fields<CameraFollow>& f) {
  using platform::FieldUse;
  f.Field("eventID", &CameraFollow::eventID)
      .Field("target", &CameraFollow::target, FieldUse::Runtime)
      .Field("offset", &CameraFollow::offset);
}

void CameraFollow::Awake() {}

void CameraFollow::Update() {}

}  // namespace game
