/*
 * Turns physics contacts into changes of the hero's state. A collision is sorted by tag into a pad
 * or a cube; a pad handler finds the track part above the pad, takes its colour, uses up the pad
 * and raises a flag that blocks the same kind of pad while it is set. Cube hits feed the score,
 * the warning and the hit window that HealthStep works through, and a bomb volume is replaced by a
 * growing blast.
 */
#include "game/hero/Body.h"

// Body: the contacts. Pads by their tag, cubes of the hero's colour or another, and bombs.

#include <string>

#include "game/flow/HUDPanelManager.h"
#include "game/hero/BombRadius.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/track/Pixel.h"
#include "game/util/MyUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

namespace {

// The track part that carries a pad: the PathPart on the pad's parent.
PathPart* PartOfPad(const GameObject& pad) {
  // Only the direct parent is searched, so a pad nested one level deeper yields null and its
  // handler returns before changing any state.
  platform::Transform* parent = pad.transform()->parent();
  PathPart* part = parent ? parent->gameObject()->GetComponent<PathPart>() : nullptr;
  if (!part) platform::LogWarning("Body: the pad \"" + pad.name() + "\" is not a direct child of a track part");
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
  // The result is a name and not a pointer, so two separate material objects with the same name
  // count as one colour.
  if (const platform::Material* shared = renderer->sharedMaterial()) return shared->name();
  const platform::Material* drawn = renderer->drawnMaterial();
  return drawn ? drawn->name() : std::string();
}

}  // namespace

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
  // The main camera goes off before the part's camera goes on, so the part's camera ends up active
  // even if both are the same one.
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
  // This pad also needs the run controller: without it there is no launch and the collider stays,
  // whereas OnRotatingJumpPad launches without one.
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
  // Recolour is not used here, because this pad tints the trail through its material and not
  // through its start and end colours.
  colorIdBody = part->colorIdPart;
  if (platform::Material* mat = MainController::PaletteMaterial(part->colorIdPart, *this)) {
    if (platform::MeshRenderer* r = rendBody.Get()) r->SetSharedMaterial(mat);
    // The trail's own material copy takes the tint; the asset keeps its colour.
    if (platform::TrailRenderer* t = trail.Get()) t->material()->SetColor("_TintColor", mat->color);
  }
  platform::Transform* t = transform();
  t->SetLocalRotation(platform::Identity());
  const Vec3 p = t->localPosition();
  // Height snaps to kRestY while x and z stay, so the bounce begins at rest height wherever the
  // hero is sideways; OnRoundingPad sets x to 0 as well.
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
  // JumpLegs is not called for this pad, so the effect it would create is requested directly.
  if (MainController* mc = MainController::Instance()) mc->CreateJumpPP();
  isRounded = true;
}

void Body::OnPixel(GameObject& cube) {
  Pixel* pixel = cube.GetComponent<Pixel>();
  if (!pixel) {
    platform::LogWarning("Body: the cube \"" + cube.name() + "\" has no Pixel");
    return;
  }
  pixel->RunPixel();
  const platform::MeshRenderer* box = pixel->objBox ? pixel->objBox->GetComponent<platform::MeshRenderer>() : nullptr;
  const bool matches = box && rendBody && PaletteName(box) == PaletteName(rendBody.Get());
  if (matches) {
    // The flag is set after the first match, so a second contact with the same cube neither scores
    // nor restarts the hit window.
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
  // Repeated contacts are added too, and HealthStep reads the size when the hit window runs out.
  // One wrong cube gives size 1, so the warning ends there; two give size 2, so it carries over
  // into the next window.
  listPixel.emplace_back(pixel);
}

void Body::OnTriggerEnter(platform::Collider& other) {
  GameObject* volume = other.gameObject();
  // isBombo drops back to false when HealthStep closes the hit window; until then a second bomb
  // volume is ignored and stays in place.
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
        // Starts the growth in BombRadius::Update. From scale (1, 1, 1) to (45, 1, 45) the
        // distance is about 62.2, so at 4.2 a frame it takes 15 frames.
        radius->eventID = 1;
      } else {
        platform::LogWarning("Body: the blast \"" + bomb->name() + "\" has no BombRadius");
      }
    }
  }
  // Destroyed last, because the blast takes its height and its parent from this volume.
  platform::Destroy(volume);
}

}  // namespace game
