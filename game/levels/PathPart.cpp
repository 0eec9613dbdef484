#include "game/levels/PathPart.h"

#include "game/levels/PackageGroup.h"
#include "game/track/JumpIcon.h"
#include "platform/paths/PathComponent.h"
#include "platform/render/Camera.h"

namespace game {

void PathPart::Describe(platform::Fields<PathPart>& f) {
  using platform::FieldUse;
  f.Field("packageGroupName", &PathPart::packageGroupName)
      .Field("colorIdPart", &PathPart::colorIdPart, FieldUse::Runtime)
      .Field("eventID", &PathPart::eventID, FieldUse::Runtime)
      .Field("path", &PathPart::path)
      .Field("posStart", &PathPart::posStart)
      .Field("posEnd", &PathPart::posEnd)
      .Field("followCamera", &PathPart::followCamera)
      .Field("contPipe", &PathPart::contPipe)
      .Field("contGroup", &PathPart::contGroup)
      .Field("prefCoinPath", &PathPart::prefCoinPath)
      .Field("jumpItem", &PathPart::jumpItem)
      .Field("packageGroup", &PathPart::packageGroup, FieldUse::Runtime)
      .Field("isHor", &PathPart::isHor);
}

void PathPart::SetGroupID(int v) { _GroupID = v; }

void PathPart::createPixelItem(const std::string&) {}

int PathPart::correctCounter() { return 0; }

void PathPart::Start() {}

void PathPart::FixedUpdate() {}

}  // namespace game
