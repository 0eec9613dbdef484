#include "game/hero/Follow.h"

#include "game/hero/Body.h"
#include "platform/paths/PathComponent.h"

namespace game {

void Follow::Describe(platform::Fields<Follow>& f) {
  using platform::FieldUse;
  f.Field("eventID", &Follow::eventID, FieldUse::Runtime)
      .Field("body", &Follow::body)
      .Field("posFinish", &Follow::posFinish, FieldUse::Runtime)
      .Field("objCameraPos", &Follow::objCameraPos)
      .Field("contPS", &Follow::contPS)
      .Field("pathCreater", &Follow::pathCreater, FieldUse::Runtime)
      .Field("listPaths", &Follow::listPaths, FieldUse::Runtime)
      .Field("walkTravelled", &Follow::walkTravelled, FieldUse::Runtime)
      .Field("speedDown", &Follow::speedDown, FieldUse::Runtime);
}

void Follow::SetIndexPaths(int v) { _indexPaths = v; }

float Follow::getPathDistance() const { return 0.0f; }

void Follow::FixedUpdate() {}

}  // namespace game
