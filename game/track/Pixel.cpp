/*
 * Runs the life of one cube, from popping out of its block to being parked or destroyed. Update
 * adds up its age in timeDestroy and, once RunPixel has set eventID, shrinks the box; the age
 * limit, the end of the shrinking and the delayed call from CreatePS all lead to Retire. Retiring
 * drops the pending calls and the effect of the finished life, and Renew restores the starting
 * state, so that a pooled cube can serve in another burst.
 */
#include "game/track/Pixel.h"

#include "game/run/MainController.h"
#include "game/track/PixelPool.h"
#include "game/util/MyUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace game {

namespace {

// Every cube is gone this long after its creation (seconds).
constexpr float kLifetime = 1.5f;
// How far a hit cube shrinks each frame (straight-line distance in scale space, not scaled
// by the frame time).
constexpr float kShrinkStep = 0.1f;
// Below this x-scale a shrinking cube is gone.
constexpr float kGoneScale = 0.3f;

}  // namespace

void Pixel::Describe(platform::Fields<Pixel>& f) {
  using platform::FieldUse;
  f.Field("objBox", &Pixel::objBox)
      .Field("objPS", &Pixel::objPS, FieldUse::Runtime)
      .Field("rendBox", &Pixel::rendBox, FieldUse::Runtime)
      .Field("correct", &Pixel::correct, FieldUse::Runtime)
      .Field("isHit", &Pixel::isHit, FieldUse::Runtime)
      .Field("popSpeed", &Pixel::popSpeed)
      .Min(0)
      .Field("popSpin", &Pixel::popSpin)
      .Min(0)
      .Action("DeletePS", &Pixel::DeletePS)
      .Needs<platform::BoxCollider>();
}

platform::Material* Pixel::matFill() const { return _matFill.Get(); }

void Pixel::SetMatFill(platform::Material* m) {
  _matFill = m;
  // Without a renderer the material is still kept, and CreatePS gives it to the break-up effect.
  if (platform::MeshRenderer* renderer = rendBox.Get()) renderer->SetSharedMaterial(m);
}

void Pixel::RunPixel() { eventID = 1; }

void Pixel::CreatePS(float _time) {
  if (platform::MeshRenderer* renderer = rendBox.Get()) renderer->SetEnabled(false);
  MainController* mc = MainController::Instance();
  const platform::GameObject* effect = mc ? mc->prefPsDestroy.Get() : nullptr;
  if (!effect) {
    platform::LogWarning("Pixel on \"" + name() + "\": no break-up effect (the run controller's prefPsDestroy)");
  } else if (platform::GameObject* made = MyUtils::CreateUtils(effect, transform()->position(), gameObject(),
                                                                platform::Identity())) {
    objPS = made;
    made->transform()->SetEulerAngles(platform::Vec3(-90.0f, 0.0f, 0.0f));
    if (auto* particles = made->GetComponent<platform::ParticleSystem>()) particles->SetSharedMaterial(_matFill.Get());
    else if (auto* renderer = made->GetComponent<platform::MeshRenderer>()) renderer->SetSharedMaterial(_matFill.Get());
  }
  // Scheduled even when no effect was made, so the hidden cube still goes. The age check in Update
  // keeps running and ends the cube sooner if its 1.5 seconds run out first.
  platform::Invoke(this, "DeletePS", _time);
}

void Pixel::DeletePS() { Retire(); }

void Pixel::Retire() {
  // A cube that leaves with its block (or a pool that leaves with its scene) is not parked.
  platform::Engine* engine = gameObject()->scene()->engine();
  PixelPool* pool = pool_.Get();
  if (pool && engine && !engine->IsDestroyRequested(*this) && !engine->IsDestroyRequested(*pool)) {
    pool->Park(*this);
    return;
  }
  platform::Destroy(gameObject());
}

void Pixel::Retiring() {
  // A DeletePS call left over from this life would otherwise retire the cube in the middle of its
  // next one.
  if (platform::Engine* engine = gameObject()->scene()->engine()) platform::Scheduler::Of(*engine).CancelInvoke(*this);
  if (platform::GameObject* effect = objPS.Get()) platform::Destroy(effect);
  objPS = nullptr;
}

void Pixel::Renew() {
  correct = false;
  isHit = false;
  // The age has to restart at zero, or a cube that reached the limit would retire again on its
  // next Update.
  timeDestroy = 0.0f;
  eventID = 0;
  if (platform::GameObject* box = objBox.Get()) box->transform()->SetLocalScale(boxScale_);
  if (platform::MeshRenderer* renderer = rendBox.Get()) renderer->SetEnabled(true);
  Pop();
}

void Pixel::Awake() {
  targetScale = platform::Vec3(minScale);
  platform::GameObject* box = objBox.Get();
  rendBox = box ? box->GetComponent<platform::MeshRenderer>() : nullptr;
  // Read before any shrinking, because Renew returns the box to this scale.
  if (box) boxScale_ = box->transform()->localScale();
  Pop();
}

void Pixel::Pop() {
  // The cube pops out of the block with a little lift and a small random spin.
  if (popSpeed <= 0.0f && popSpin <= 0.0f) return;
  if (auto* body = GetComponent<platform::Rigidbody>(); body && !body->isKinematic()) {
    // Both velocities are overwritten, so a reused body keeps no motion from its last burst.
    body->SetVelocity(platform::Vec3(0.0f, popSpeed, 0.0f));
    body->SetAngularVelocity(platform::Random::insideUnitSphere() * popSpin);
  }
}

void Pixel::Update() {
  timeDestroy += platform::Time::deltaTime();
  if (eventID == 1) {
    if (platform::GameObject* box = objBox.Get()) {
      platform::Transform* t = box->transform();
      // The step is split over the three axes: a uniform scale of 1 loses 0.1 / sqrt(3), about
      // 0.058, on each axis per frame. With a target below 0.3 it passes kGoneScale on the 13th
      // frame, at about 0.25.
      t->SetLocalScale(platform::MoveTowards(t->localScale(), targetScale, kShrinkStep));
      if (t->localScale().x < kGoneScale) {
        Retire();
        // Leaving here keeps the age check below from retiring the same cube twice in one frame.
        return;
      }
    }
  }
  if (timeDestroy >= kLifetime) Retire();
}

}  // namespace game
