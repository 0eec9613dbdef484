#include "game/hero/Body.h"

// Body: the data model and the physics step (steering, pipe mode, the jump arc, the bounce
// spin). Its other pieces: BodyContacts.cpp (pads, cubes, bombs), BodyWarning.cpp (the
// warning and the end of the run) and BodyLegs.cpp (the leg commands).

#include <algorithm>
#include <string>

#include "game/flow/GameManager.h"
#include "game/hero/Leg.h"
#include "game/levels/PathPart.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/paths/PathComponent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/time/Time.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

void Body::Describe(platform::Fields<Body>& f) {
  using platform::FieldUse;
  f.Field("contLeg", &Body::contLeg)
      .Field("objBody", &Body::objBody)
      .Field("objBody1", &Body::objBody1)
      .Field("objBodyWarning", &Body::objBodyWarning)
      .Field("objBodyNormal", &Body::objBodyNormal)
      .Field("objJump", &Body::objJump)
      .Field("prefBomb", &Body::prefBomb)
      .Field("objCurve", &Body::objCurve)
      .Field("objCamera", &Body::objCamera)
      .Field("particle", &Body::particle)
      .Field("particlebomb", &Body::particlebomb)
      .Field("eventID", &Body::eventID, FieldUse::Runtime)
      .Field("listLeg", &Body::listLeg, FieldUse::Runtime)
      .Field("boxCollider", &Body::boxCollider, FieldUse::Runtime)
      .Field("objBodyFill", &Body::objBodyFill, FieldUse::Runtime)
      .Field("rgBody", &Body::rgBody, FieldUse::Runtime)
      .Field("trail", &Body::trail)
      .Field("particleSystem", &Body::particleSystem)
      .Field("listJumpPos", &Body::listJumpPos, FieldUse::Runtime)
      .Field("pathCurve", &Body::pathCurve)
      .Field("distanceCurve", &Body::distanceCurve)
      .Field("cameraSelect", &Body::cameraSelect, FieldUse::Runtime)
      .Field("camreaMain", &Body::camreaMain, FieldUse::Runtime)
      .Field("colorIdBody", &Body::colorIdBody)
      .Min(0)
      .Needs<platform::Rigidbody>()
      .Needs<platform::CapsuleCollider>();
}

void Body::SetIsPipe(bool v) {
  _isPipe = v;
  if (v) {
    platform::PathComponent* curve = pathCurve.Get();
    if (!curve) platform::LogWarning("Body on \"" + name() + "\": pipe mode without a pathCurve; steering stays at 7");
    moveRange = curve ? curve->path().length() * 0.5f - 0.1f : 7.0f;
  } else {
    moveRange = 7.0f;
  }
  if (platform::Camera* selected = cameraSelect.Get()) selected->gameObject()->SetActive(false);
  if (platform::Camera* main = camreaMain.Get()) main->gameObject()->SetActive(true);
  jumpCamera = false;
  isRounded = false;
  isBombo = false;
  isWarning = false;
  pipeAxis_.Reset();
}

void Body::WrapPipeOf(const PathPart& part) {
  SetIsPipe(static_cast<bool>(part.contPipe));
  if (part.contPipe) pipeAxis_ = part.contPipe->GetComponent<platform::PathComponent>();
}

void Body::LeavePipeAtItsEnd() {
  platform::PathComponent* axis = pipeAxis_.Get();
  if (!_isPipe || !axis) return;
  platform::Transform* carrier = transform()->parent();
  if (!carrier) return;
  const platform::VertexPath& path = axis->path();
  // Progress is measured at the body's parent, since the body's own position also contains the
  // steering. A closest distance cannot exceed the path's length, so the test fires slightly
  // early: on an axis 20 long, from 19.95.
  if (path.GetClosestDistanceAlongPath(carrier->position()) < path.length() - 0.05f) return;
  // Past the end of the tube the road goes on at the pipe's top: the hero steps back onto it
  // where it stands across the track, and the drag goes on from there.
  SetIsPipe(false);
  platform::Transform* t = transform();
  // SetIsPipe(false) has already put moveRange back to 7, so this clamps to the road and not to
  // the pipe: an x of 8.2 becomes 7.
  const float x = platform::Clamp(t->localPosition().x, -moveRange, moveRange);
  t->SetLocalRotation(platform::Identity());
  t->SetLocalPosition(Vec3(x, kRestY, 0.0f));
  if (GameObject* anchor = objCurve.Get()) anchor->transform()->SetLocalPosition(Vec3(x, kRestY, 0.0f));
  // The anchor has to be moved before this call, which takes the anchor's x as the new origin of
  // the drag. In the other order the next steering step would pull the hero back to the old
  // offset.
  GetDistanceMove();
}

float Body::GetRangeY(float _value) const { return platform::Clamp01(_value); }

void Body::Awake() {
  ShowWarningLook(false);
  camreaMain = platform::Camera::main();
  rgBody = GetComponent<platform::Rigidbody>();
  objBodyFill = objBody;
  rendBody = objBody ? objBody->GetComponent<platform::MeshRenderer>() : nullptr;
  boxCollider = GetComponent<platform::CapsuleCollider>();
  listLeg.clear();
  if (GameObject* legs = contLeg.Get()) {
    for (int i = 0; i < legs->transform()->childCount(); ++i)
      listLeg.emplace_back(legs->transform()->GetChild(i)->gameObject()->GetComponent<Leg>());
  }
  listJumpPos.clear();
  if (GameObject* arc = objJump.Get()) {
    for (int i = 0; i < arc->transform()->childCount(); ++i) listJumpPos.emplace_back(arc->transform()->GetChild(i));
  }
  healthTime = healthTotalTime;
  resetCounter = resetTime;
  listPixel.clear();
  SetIsPipe(false);
  isWarning = false;
  jumpCamera = false;
  isRounded = false;
}

void Body::Start() {
  // The main camera may wake after the body (it can sit anywhere in the scene).
  if (!camreaMain) camreaMain = platform::Camera::main();
  distance_max = platform::Vec2(30.0f, 25.0f);
  TakeScreenWidth();
}

void Body::TakeScreenWidth() {
  // A screen narrower than a pixel would divide by nothing: it counts as one pixel.
  const float width = std::max(1.0f, static_cast<float>(platform::Screen::width()));
  // SteerStep converts pixels as 30 * pixels / delta_speed.x, so a drag across the whole screen
  // covers 27 units at whatever resolution: 1080 pixels wide gives a delta_speed.x of 1200, and 30
  // * 1080 / 1200 = 27.
  delta_speed = platform::Vec2(width / 0.9f, width * 2.0f);
}

void Body::FixedUpdate() {
  const float dt = platform::Time::deltaTime();
  // Done before the state test, so a press made while the run is not yet in Play already has its
  // origin when steering begins.
  if (platform::Input::GetMouseButtonDown(0)) GetDistanceMove();
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->CheckState(States::Play)) return;

  // When the warning ends the run here, the rest of the step still runs on the body: its
  // removal takes effect after the step.
  HealthStep(dt);
  LeavePipeAtItsEnd();
  // A tap that went down and up between two steps steers in the step that first sees it
  // (from its own anchor, so it starts the run without moving the hero).
  if (platform::Input::GetMouseButton(0) || platform::Input::GetMouseButtonDown(0)) SteerStep();
  if (platform::Input::GetMouseButtonUp(0)) StopLegs();

  // SteerStep above sets eventID to 1, so the first press starts the leg group turning in this
  // same step. The bounce test is needed because steering sets eventID during a bounce too.
  if (eventID == 1 && !bounce) {
    isStart = true;
    if (GameObject* legs = contLeg.Get()) legs->transform()->Rotate(Vec3(0.0f, 1.0f, 0.0f), speedRotate * dt);
  }
  if (bounce) BounceStep(dt);
  if (jump) JumpStep();
}

void Body::SteerStep() {
  const platform::Vec2 pointer = platform::Input::mousePosition();
  pos_distance = Vec3(pointer.x, pointer.y, 0.0f) - pos_start;
  // The last two terms give back the anchor's x from when the origin was taken, and the first is
  // the drag since then. On a 1080 pixel screen with the anchor at 1, a drag of 120 pixels gives
  // 30 * 120 / 1200 + 1 = 4.
  float tx = distance_max.x * pos_distance.x / delta_speed.x + world_start_pos.x - world_distance.x;
  eventID = 1;
  // Taking a new origin at the limit drops the overshoot, so dragging back moves the hero without
  // first undoing the extra distance. The same holds on the left side.
  if (tx > moveRange) {
    tx = moveRange;
    GetDistanceMove();
  }
  if (tx < -moveRange) {
    tx = -moveRange;
    GetDistanceMove();
  }
  platform::Transform* t = transform();
  const Vec3 target(tx, t->localPosition().y, 0.0f);
  if (GameObject* anchor = objCurve.Get()) anchor->transform()->SetLocalPosition(target);
  // A rounded hero stays where it is, while the anchor above goes on following the drag.
  if (isRounded) return;
  platform::PathComponent* curve = pathCurve.Get();
  // During a jump the hero is placed by local x alone and keeps its height; a point on the curve
  // would set the height too and undo the rise made by JumpStep.
  if (!_isPipe || jump || !curve) {
    t->SetLocalPosition(target);
    return;
  }
  distance = moveRange + tx;
  const platform::VertexPath& path = curve->path();
  t->SetPositionAndRotation(path.GetPointAtDistance(distance), path.GetRotationAtDistance(distance));
}

void Body::BounceStep(float dt) {
  if (GameObject* spin = objBody1.Get()) spin->transform()->Rotate(Vec3(0.0f, 0.0f, 1.0f), speedRotate * dt);
  HideLegs();
  timeBounceReset += dt;
  // The bounce lasts until just over one second of step time has added up. HideLegs has already
  // run in this step, so JumpFinishLegs must come after it to be the command the legs keep.
  if (timeBounceReset > 1.0f) {
    JumpFinishLegs();
    if (GameObject* spin = objBody1.Get()) spin->transform()->SetLocalRotation(platform::Identity());
    eventID = 1;
    bounce = false;
    timeBounceReset = 0.0f;
  }
}

void Body::JumpStep() {
  platform::Transform* t = transform();
  const bool haveAim = indexJumpPos >= 0 && indexJumpPos < static_cast<int>(listJumpPos.size()) &&
                       listJumpPos[static_cast<std::size_t>(indexJumpPos)];
  if (haveAim) {
    const Vec3 p = t->localPosition();
    const Vec3 aim(p.x, listJumpPos[static_cast<std::size_t>(indexJumpPos)]->localPosition().y, p.z);
    // Only the height changes here, by at most 0.8 a step, and x and z are left to the steering.
    // From 0.46 toward a point at 2.0 the hero goes to 1.26, then to 2.0; reaching a point
    // advances the index, and reaching the last one goes on to the landing.
    t->SetLocalPosition(platform::MoveTowards(p, aim, 0.8f));
    if (platform::Distance(t->localPosition(), aim) >= 0.01f) return;
    if (indexJumpPos < static_cast<int>(listJumpPos.size()) - 1) {
      ++indexJumpPos;
      return;
    }
  }
  // The landing (at once when there is no arc point to aim at).
  JumpFinishLegs();
  jump = false;
  t->SetLocalRotation(platform::Euler(0.0f, 0.0f, 0.0f));
  Vec3 p = t->localPosition();
  p.y = kRestY;
  // A landing beyond 8 is pulled 3 units back toward the middle: 8.5 becomes 5.5, while exactly 8
  // stays.
  if (p.x > 8.0f) p.x -= 3.0f;
  if (p.x < -8.0f) p.x += 3.0f;
  t->SetLocalPosition(p);
}

void Body::GetDistanceMove() {
  // The scale is renewed together with the origin, so a changed screen width does not make the
  // hero jump in the middle of a drag.
  TakeScreenWidth();
  const platform::Vec2 pointer = platform::Input::mousePosition();
  pos_start = Vec3(pointer.x, pointer.y, 0.0f);
  world_start_pos.x = distance_max.x * pointer.x / delta_speed.x;
  const float anchorX = objCurve ? objCurve->transform()->localPosition().x : 0.0f;
  // Keeps the gap between pointer and anchor in world units. On a 1080 pixel screen a pointer at
  // 600 is 15; with the anchor at 2 the gap is 13, and with no drag yet SteerStep gets 15 - 13 =
  // 2, so the hero does not leap to the pointer.
  world_distance.x = world_start_pos.x - anchorX;
}

}  // namespace game
