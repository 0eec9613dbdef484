/*
 * Gives a track part its pixel package, counts the blocks to collect on it and steers its own
 * camera. SetGroupID starts the package creation, which hands family name, group number and colour
 * to a PackageGroup and has it fill itself; correctCounter later walks the objects built that way.
 * The camera side is a small state machine on eventID: FixedUpdate moves the camera according to
 * the state and clears the state while the camera object is inactive.
 */
#include "game/levels/PathPart.h"

#include <string>

#include "game/levels/PackageGroup.h"
#include "game/run/MainController.h"
#include "game/track/GroupPixelPath.h"
#include "game/track/JumpIcon.h"
#include "game/track/PixelPath.h"
#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/paths/PathComponent.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

namespace game {

using platform::Log;
using platform::LogWarning;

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
      .Field("isHor", &PathPart::isHor)
      .Apply(&PathPart::CheckFields);
}

std::string PathPart::CheckFields() {
  // Returns the text for the first missing reference only; an empty string means all three are
  // set.
  if (!path) return "field \"path\": a track part needs its path";
  if (!posStart) return "field \"posStart\": a track part needs its start marker";
  if (!posEnd) return "field \"posEnd\": a track part needs its end marker";
  return {};
}

// The number is stored first because createPixelItem reads it back through GroupID.
// packageGroupName and colorIdPart have to be set before this call as well, since both are copied
// into the package here.
void PathPart::SetGroupID(int v) {
  _GroupID = v;
  if (contGroup) createPixelItem(packageGroupName);
}

void PathPart::createPixelItem(const std::string& _packageName) {
  Log(std::to_string(GroupID()) + " packageID: " + _packageName);
  MainController* mc = MainController::Instance();
  const PackageGroup* tmpl = mc && !mc->listPackages.empty() ? mc->listPackages.front().Get() : nullptr;
  if (!tmpl) {
    LogWarning("PathPart \"" + name() + "\": the run controller has no package template; the part carries no package");
    return;
  }
  platform::GameObject* created =
      MyUtils::CreateUtils(tmpl->gameObject(), platform::Vec3(0.0f), contGroup.Get(), platform::Quat(1, 0, 0, 0));
  packageGroup = created ? created->GetComponent<PackageGroup>() : nullptr;
  if (!packageGroup) return;
  packageGroup->GroupName = _packageName;
  packageGroup->groupID = GroupID();
  packageGroup->colorIdGroup = colorIdPart;
  packageGroup->GetFolderFiles();
  packageGroup->transform()->SetLocalPosition(platform::Vec3(0.0f));
}

int PathPart::correctCounter() {
  const PackageGroup* package = packageGroup.Get();
  if (!package || !package->contGroup) return 0;
  // The hero takes this part's colour at its pad (on a pipe part the colour drawn on the
  // first frame, which may differ from the one the package was coloured with), so the blocks
  // to collect are those of that colour.
  const int wanted = colorIdPart;
  int sum = 0;
  platform::Transform* groups = package->contGroup->transform();
  // Descends from group to row to lane to item container and skips objects that lack the expected
  // component or container. Two lanes of the wanted colour with 5 and 3 blocks return 8, whatever
  // the other lanes hold.
  for (int g = 0; g < groups->childCount(); ++g) {
    const GroupPixelPath* group = groups->GetChild(g)->gameObject()->GetComponent<GroupPixelPath>();
    if (!group || !group->contRowItems) continue;
    platform::Transform* rows = group->contRowItems->transform();
    for (int r = 0; r < rows->childCount(); ++r) {
      platform::Transform* row = rows->GetChild(r);
      for (int p = 0; p < row->childCount(); ++p) {
        const PixelPath* lane = row->GetChild(p)->gameObject()->GetComponent<PixelPath>();
        if (!lane || lane->selectColorID != wanted || !lane->contItem) continue;
        sum += lane->contItem->transform()->childCount();
      }
    }
  }
  return sum;
}

void PathPart::Start() {
  if (platform::Camera* cam = followCamera.Get()) {
    if (platform::Camera* main = platform::Camera::main()) cam->backgroundColor = main->backgroundColor;
    cam->gameObject()->SetActive(false);
    offsetCam = cam->transform()->position();
  }
  if (JumpIcon* icon = jumpItem.Get()) {
    if (contPipe) {
      // Draws 0 or 1, as the upper bound is exclusive. Storing it in colorIdPart keeps the icon
      // and correctCounter on the same colour; a count taken before this frame would use the
      // earlier one.
      const int colour = platform::Random::Range(0, 2);
      icon->SetColorJump(colour);
      colorIdPart = colour;
    } else {
      icon->SetColorJump(colorIdPart);
    }
  }
}

void PathPart::FixedUpdate() {
  platform::Camera* cam = followCamera.Get();
  if (!cam) return;
  platform::Transform* camT = cam->transform();
  MainController* mc = MainController::Instance();
  const float step = (mc ? mc->speedRun : 0.0f) * platform::Time::deltaTime();
  // Each call moves distanceTravelled on, so a step may call this only once or the camera would
  // run at double speed. States 1 and 3 cannot both run in one step, which keeps to that.
  auto pointAhead = [this, step]() {
    distanceTravelled += step;
    return path ? path->path().GetPointAtDistance(distanceTravelled, platform::EndOfPathInstruction::Loop)
                : transform()->position();
  };
  if (eventID == 1) {
    const platform::Vec3 p = pointAhead();
    camT->SetPosition(isHor ? platform::Vec3(p.x - 22.0f, p.y + 8.0f, p.z) : platform::Vec3(p.x, p.y + 8.0f, p.z - 22.0f));
  } else if (eventID == 2) {
    // The target keeps the camera's own local z, so only x and y change. From local (3, 12, z) the
    // distance to (0, 8, z) is 5; at 1.2 per step the camera arrives on the fifth step and state 3
    // begins.
    posRound = platform::Vec3(0.0f, 8.0f, camT->localPosition().z);
    camT->SetLocalPosition(platform::MoveTowards(camT->localPosition(), posRound, 1.2f));
    if (glm::distance(camT->localPosition(), posRound) < 0.01f) eventID = 3;
  }
  // Not an else branch: the step that completes the approach already starts following.
  if (eventID == 3 && cam->gameObject()->activeSelf()) {
    const platform::Vec3 p = pointAhead();
    const platform::Vec3 at = transform()->position();
    camT->SetPosition(platform::Vec3(at.x, at.y + 8.0f, p.z - 22.0f));
  }
  // Whoever sets eventID must also have the camera object active by this point, or the state falls
  // back to 0 in the same step. The reset also makes the next use start from the beginning of the
  // path.
  if (!cam->gameObject()->activeSelf()) {
    distanceTravelled = 0.0f;
    eventID = 0;
  }
}

}  // namespace game
