#include "game/hero/Body.h"

#include "game/hero/Leg.h"
#include "game/track/Pixel.h"
#include "platform/paths/PathComponent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace game {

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
      .Field("colorIdBody", &Body::colorIdBody);
}

void Body::SetIsPipe(bool v) { _isPipe = v; }

float Body::GetRangeY(float _value) const { return _value; }

void Body::SetHealth(int v) { _health = v; }

void Body::RunLegs() {}

void Body::JumpLegs() {}

void Body::JumpFinishLegs() {}

void Body::StopLegs() {}

void Body::HideLegs() {}

void Body::Awake() {}

void Body::Start() {}

void Body::FixedUpdate() {}

void Body::OnCollisionEnter(const platform::Collision&) {}

void Body::OnTriggerEnter(platform::Collider&) {}

void Body::GetDistanceMove() {}

void Body::GenerateHealth(int) {}

bool Body::CheckHealth(const std::vector<platform::Ref<Pixel>>&) { return false; }

}  // namespace game
