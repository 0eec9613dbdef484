/*
 * Moves the carrier in two phases that share eventID. While following, each step adds speedRun x
 * dt to the distance, places the carrier at that point of the current path and selects the next
 * path near the end. Running out of paths hands control to MainController; once state 2 is set,
 * the carrier glides to posFinish and reports its arrival.
 */
#include "game/hero/Follow.h"

#include <algorithm>
#include <string>

#include "game/flow/GameManager.h"
#include "game/hero/Body.h"
#include "game/run/MainController.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Text.h"
#include "platform/paths/PathComponent.h"
#include "platform/time/Time.h"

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

void Follow::SetIndexPaths(int v) {
  if (v < 0) {
    platform::LogWarning("Follow on \"" + name() + "\": path index " + std::to_string(v) + " is below 0; keeping " +
                  std::to_string(_indexPaths));
    return;
  }
  _indexPaths = v;
  // The cast to int matters for an empty list: 0 - 1 stays -1, so index 0 already counts as past
  // the end. With three paths, 2 is the last one followed and 3 finishes the level.
  if (v > static_cast<int>(listPaths.size()) - 1) {
    // Past the last path: the run controller's LevelFinish turns this into the finish approach.
    eventID = 0;
    if (MainController* mc = MainController::Instance()) mc->LevelFinish();
    return;
  }
  pathCreater = listPaths[static_cast<std::size_t>(v)];
  distanceTravelled = 0.0f;
}

float Follow::getPathDistance() const {
  float total = 0.0f;
  for (const auto& p : listPaths)
    if (platform::PathComponent* path = p.Get()) total += path->path().length();
  return total;
}

void Follow::FixedUpdate() {
  const float dt = platform::Time::deltaTime();
  GameManager* gm = GameManager::Instance();
  MainController* mc = MainController::Instance();
  if (gm && mc && gm->CheckState(States::Play) && eventID != 2) {
    distanceTravelled += mc->speedRun * dt;
    walkTravelled += mc->speedRun * dt;
    // A press that went down and up again between two steps still counts as held in the
    // step that first sees it, so a quick tap is never lost.
    if (platform::Input::GetMouseButton(0) || platform::Input::GetMouseButtonDown(0)) eventID = 1;
    if (eventID == 1) FollowPath();
  }
  // Tested after FollowPath and not as an else, so a state 2 set during that call is acted on in
  // the same step.
  if (eventID == 2) Approach(dt);
}

void Follow::FollowPath() {
  platform::PathComponent* current = pathCreater.Get();
  if (!current) {
    // A path destroyed under the carrier (or an empty entry in the list): go on with the next.
    platform::LogWarning("Follow on \"" + name() + "\": path " + std::to_string(_indexPaths) + " is missing; skipping it");
    SetIndexPaths(_indexPaths + 1);
    return;
  }
  const platform::VertexPath& path = current->path();
  transform()->SetRotation(path.GetRotationAtDistance(distanceTravelled));
  transform()->SetPosition(path.GetPointAtDistance(distanceTravelled));
  // A path of length 30 is left at the first step that reaches 28; the next one starts at 0, so
  // the overshoot is dropped.
  if (distanceTravelled >= path.length() - 2.0f) {
    SetIndexPaths(_indexPaths + 1);
    platform::Log(std::to_string(_indexPaths) + " : " + std::to_string(listPaths.size()));
  }
}

void Follow::Approach(float dt) {
  platform::Transform* t = transform();
  platform::Log("finish pos:.... " + platform::FormatVec3(posFinish) + " >>>>>> " + platform::FormatVec3(t->position()) +
                " >>>> " + platform::FormatFloat(speedDown));
  t->SetPosition(platform::MoveTowards(t->position(), posFinish, std::max(0.0f, speedDown * dt)));
  // Eases toward 5 from either side: a speed of 20 needs about 50 steps, and one of 0 rises, so
  // the carrier still arrives.
  speedDown = platform::MoveTowards(speedDown, 5.0f, 0.3f);
  if (platform::Distance(t->position(), posFinish) < 0.01f) {
    // The state is cleared before the call, so one approach celebrates once and a state set by
    // LevelCelebrate is not overwritten.
    eventID = 0;
    if (MainController* mc = MainController::Instance()) mc->LevelCelebrate();
  }
}

}  // namespace game
