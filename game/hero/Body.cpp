#include "game/hero/Body.h"

#include <algorithm>
#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/HUDPanelManager.h"
#include "game/hero/BombRadius.h"
#include "game/hero/Leg.h"
#include "game/levels/CustomData.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/track/Pixel.h"
#include "game/util/MyUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/paths/PathComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/time/Time.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

namespace {

// The body's resting height above the road, world units.
constexpr float kRestY = 0.46f;

// The track part that carries a pad: the PathPart on the pad's parent.
PathPart* PartOfPad(const GameObject& pad) {
  platform::Transform* parent = pad.transform()->parent();
  PathPart* part = parent ? parent->gameObject()->GetComponent<PathPart>() : nullptr;
  if (!part) platform::Log("Body: the pad \"" + pad.name() + "\" is not a direct child of a track part");
  return part;
}

// A pad works once: its box collider goes.
void UsePad(GameObject& pad) {
  if (auto* box = pad.GetComponent<platform::BoxCollider>()) platform::Destroy(box);
}

// The palette identity of a renderer: the name of its shared material (a renderer's own copy
// keeps the shared one, so a tinted cube still matches its colour).
std::string PaletteName(const platform::MeshRenderer* renderer) {
  if (!renderer) return {};
  if (const platform::Material* shared = renderer->sharedMaterial()) return shared->name();
  const platform::Material* drawn = renderer->drawnMaterial();
  return drawn ? drawn->name() : std::string();
}

void SetActive(const platform::Ref<GameObject>& object, bool value) {
  if (GameObject* o = object.Get()) o->SetActive(value);
}

}  // namespace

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

// ---- Properties ----

void Body::SetIsPipe(bool v) {
  _isPipe = v;
  if (v) {
    platform::PathComponent* curve = pathCurve.Get();
    if (!curve) platform::Log("Body on \"" + name() + "\": pipe mode without a pathCurve; steering stays at 7");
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
  if (path.GetClosestDistanceAlongPath(carrier->position()) < path.length() - 0.05f) return;
  // Past the end of the tube the road goes on at the pipe's top: the hero steps back onto it
  // where it stands across the track, and the drag goes on from there.
  SetIsPipe(false);
  platform::Transform* t = transform();
  const float x = platform::Clamp(t->localPosition().x, -moveRange, moveRange);
  t->SetLocalRotation(platform::Identity());
  t->SetLocalPosition(Vec3(x, kRestY, 0.0f));
  if (GameObject* anchor = objCurve.Get()) anchor->transform()->SetLocalPosition(Vec3(x, kRestY, 0.0f));
  GetDistanceMove();
}

float Body::GetRangeY(float _value) const { return platform::Clamp01(_value); }

void Body::SetHealth(int v) {
  _health = v;
  GenerateHealth(v);
}

// ---- Leg commands ----

void Body::RunLegs() {
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID != 1) l->eventID = 1;
}

void Body::JumpLegs() {
  if (MainController* mc = MainController::Instance()) {
    mc->callTaptic(0.0f, 1, 2);
    mc->CreateJumpPP();
  }
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID != 2) l->eventID = 2;
}

void Body::JumpFinishLegs() {
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID != 3) l->eventID = 3;
}

void Body::StopLegs() {
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID == 1) l->eventID = 0;
}

void Body::HideLegs() {
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID != 4) l->eventID = 4;
}

// ---- Lifecycle ----

void Body::Awake() {
  SetActive(objBodyWarning, false);
  SetActive(objBodyNormal, true);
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
  delta_speed = platform::Vec2(width / 0.9f, width * 2.0f);
}

// ---- The physics step ----

void Body::FixedUpdate() {
  const float dt = platform::Time::deltaTime();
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
  float tx = distance_max.x * pos_distance.x / delta_speed.x + world_start_pos.x - world_distance.x;
  eventID = 1;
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
  if (isRounded) return;
  platform::PathComponent* curve = pathCurve.Get();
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
  if (p.x > 8.0f) p.x -= 3.0f;
  if (p.x < -8.0f) p.x += 3.0f;
  t->SetLocalPosition(p);
}

void Body::GetDistanceMove() {
  TakeScreenWidth();
  const platform::Vec2 pointer = platform::Input::mousePosition();
  pos_start = Vec3(pointer.x, pointer.y, 0.0f);
  world_start_pos.x = distance_max.x * pointer.x / delta_speed.x;
  const float anchorX = objCurve ? objCurve->transform()->localPosition().x : 0.0f;
  world_distance.x = world_start_pos.x - anchorX;
}

// ---- Health ----

void Body::HealthStep(float dt) {
  MainController* mc = MainController::Instance();
  if (!mc) return;
  // 1. The warning timer, suspended in fever.
  if (isWarning && !mc->isFever) {
    SetActive(objBodyWarning, true);
    SetActive(objBodyNormal, false);
    counterWarning += dt;
    if (counterWarning > timeWarning) {
      counterWarning = 0.0f;
      GenerateHealth(-1);
    }
  }
  // 2. The hit window.
  resetCounter -= dt;
  if (resetCounter < 0.0f) {
    resetCounter = resetTime;
    isBombo = false;
    if (listPixel.size() <= 1) isWarning = false;
    listPixel.clear();
  }
  // 3. Speed.
  if (isWarning) {
    mc->speedRun = platform::MoveTowards(mc->speedRun, mc->speedSlow, 1.0f);
  } else {
    SetActive(objBodyWarning, false);
    SetActive(objBodyNormal, true);
    mc->speedRun = mc->speedFast;
  }
  // 4. The fever drain while no cube is hit.
  if (!mc->isFever && mc->counterFever() > 0) {
    timeFeverCounter += dt;
    if (timeFeverCounter > timeFeverCheck) {
      timeFeverCounter = 0.0f;
      if (listPixel.empty()) mc->SetCounterFever(mc->counterFever() - 1);
    }
  }
}

void Body::GenerateHealth(int _val) {
  if (_val >= 0) return;
  if (destroyed_) return;  // the body is already on its way out
  platform::Log("Game over...");
  _health = 0;
  GenerateHealth(0);
  CustomData record;
  record.pos = transform()->position();
  record.scaleXZ = (objBody ? objBody->transform()->localScale().x : 1.0f) * 0.5f;
  destroyed_ = true;
  MainController* mc = MainController::Instance();
  if (mc) mc->SetIsHeroDestroy(record);
  platform::Destroy(gameObject());
  if (mc) mc->GameOver();
}

bool Body::CheckHealth(const std::vector<platform::Ref<Pixel>>& _list) {
  for (const auto& p : _list)
    if (Pixel* pixel = p.Get(); pixel && !pixel->correct) return true;
  SetHealth(counterHealth);
  return false;
}

// ---- Contacts ----

void Body::Recolour(const PathPart& part) {
  colorIdBody = part.colorIdPart;
  platform::Material* mat = MainController::PaletteMaterial(part.colorIdPart, *this);
  if (!mat) return;
  if (platform::MeshRenderer* r = rendBody.Get()) r->SetSharedMaterial(mat);
  if (platform::TrailRenderer* t = trail.Get()) {
    t->startColor = mat->color;
    t->endColor = mat->color;
  }
}

void Body::HandView(PathPart& part, int partState) {
  platform::Camera* follow = part.followCamera.Get();
  if (!follow) {
    // A part without its own camera keeps the main camera on.
    part.eventID = partState;
    return;
  }
  if (platform::Camera* main = camreaMain.Get()) main->gameObject()->SetActive(false);
  cameraSelect = follow;
  follow->gameObject()->SetActive(true);
  part.eventID = partState;
}

void Body::OnCollisionEnter(const platform::Collision& collision) {
  GameObject* other = collision.gameObject.Get();
  if (!other) return;
  if (other->CompareTag("tagJump") && !jump) OnJumpPad(*other);
  if (other->CompareTag("tagJumpRotate") && !jumpCamera) OnRotatingJumpPad(*other);
  if (other->CompareTag("tagBounce") && !bounce) OnBouncePad(*other);
  if (other->CompareTag("tagJumpRound") && !isRounded) OnRoundingPad(*other);
  if (other->CompareTag("tagPixel")) OnPixel(*other);
}

void Body::OnJumpPad(GameObject& pad) {
  PathPart* part = PartOfPad(pad);
  MainController* mc = MainController::Instance();
  if (!part || !mc) return;
  mc->isPerfect = false;
  // A part without a package has nothing to count (its pad still launches the hero).
  mc->SetPercentCounter(part->contGroup ? part->correctCounter() : 0);
  mc->SetCounterPixel(mc->percentCounter());
  platform::Log("correct len..." + std::to_string(mc->counterPixel()));
  platform::Log(std::to_string(mc->counterPixel()) + " ...Jump... " + std::to_string(mc->percentCounter()));
  StartJump(pad, *part);
}

void Body::OnRotatingJumpPad(GameObject& pad) {
  PathPart* part = PartOfPad(pad);
  if (!part) return;
  StartJump(pad, *part);
  // After the pipe mode of the part: taking it clears this guard.
  jumpCamera = true;
}

void Body::StartJump(GameObject& pad, const PathPart& part) {
  Recolour(part);
  WrapPipeOf(part);
  UsePad(pad);
  indexJumpPos = 0;
  jump = true;
  eventID = 1;
  if (objBody) objBody->transform()->SetLocalRotation(platform::Identity());
  JumpLegs();
}

void Body::OnBouncePad(GameObject& pad) {
  PathPart* part = PartOfPad(pad);
  if (!part) return;
  colorIdBody = part->colorIdPart;
  if (platform::Material* mat = MainController::PaletteMaterial(part->colorIdPart, *this)) {
    if (platform::MeshRenderer* r = rendBody.Get()) r->SetSharedMaterial(mat);
    // The trail's own material copy takes the tint; the asset keeps its colour.
    if (platform::TrailRenderer* t = trail.Get()) t->material()->SetColor("_TintColor", mat->color);
  }
  platform::Transform* t = transform();
  t->SetLocalRotation(platform::Identity());
  const Vec3 p = t->localPosition();
  t->SetLocalPosition(Vec3(p.x, kRestY, p.z));
  WrapPipeOf(*part);
  HandView(*part, 1);
  UsePad(pad);
  platform::Log("Bounce...");
  eventID = 0;
  bounce = true;
  JumpLegs();
}

void Body::OnRoundingPad(GameObject& pad) {
  PathPart* part = PartOfPad(pad);
  if (!part) return;
  Recolour(*part);
  platform::Transform* t = transform();
  t->SetLocalRotation(platform::Identity());
  t->SetLocalPosition(Vec3(0.0f, kRestY, t->localPosition().z));
  SetIsPipe(false);
  HandView(*part, 2);
  UsePad(pad);
  platform::Log("Round...");
  eventID = 0;
  if (MainController* mc = MainController::Instance()) mc->CreateJumpPP();
  isRounded = true;
}

void Body::OnPixel(GameObject& cube) {
  Pixel* pixel = cube.GetComponent<Pixel>();
  if (!pixel) {
    platform::Log("Body: the cube \"" + cube.name() + "\" has no Pixel");
    return;
  }
  pixel->RunPixel();
  const platform::MeshRenderer* box = pixel->objBox ? pixel->objBox->GetComponent<platform::MeshRenderer>() : nullptr;
  const bool matches = box && rendBody && PaletteName(box) == PaletteName(rendBody.Get());
  if (matches) {
    if (!pixel->correct) {
      if (MainController* mc = MainController::Instance()) mc->AddScore(1);
      counterWarning = 0.0f;
      isWarning = false;
      resetCounter = resetTime;
    }
    pixel->correct = true;
  } else {
    isWarning = true;
    pixel->isHit = true;
  }
  listPixel.emplace_back(pixel);
}

void Body::OnTriggerEnter(platform::Collider& other) {
  GameObject* volume = other.gameObject();
  if (!volume->CompareTag("tagBomber") || isBombo) return;
  platform::Transform* t = transform();
  if (GameObject* effect = particlebomb.Get()) {
    if (GameObject* blast = platform::Instantiate(*effect, t->position(), platform::Identity())) platform::Destroy(blast, 1.0f);
  }
  isBombo = true;
  platform::Log("bombo...");
  JumpFinishLegs();
  MainController* mc = MainController::Instance();
  if (mc && mc->hUDPanel) mc->hUDPanel->SetIsPrefect(true);
  platform::Transform* holder = volume->transform()->parent();
  if (GameObject* bomb = prefBomb.Get(); bomb && holder) {
    const Vec3 at(t->position().x, volume->transform()->position().y - 1.0f, t->position().z);
    if (GameObject* created = MyUtils::CreateUtils(bomb, at, holder->gameObject(), platform::Identity())) {
      if (auto* radius = created->GetComponent<BombRadius>()) {
        platform::Transform* rt = radius->transform();
        rt->SetLocalPosition(rt->localPosition() + Vec3(0.0f, 0.0f, 4.0f));
        radius->eventID = 1;
      } else {
        platform::Log("Body: the blast \"" + bomb->name() + "\" has no BombRadius");
      }
    }
  }
  platform::Destroy(volume);
}

}  // namespace game
