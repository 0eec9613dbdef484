/*
 * eventID steps the fever through its stages: 1 while it runs, 2 while the view and capsule ease
 * back, 0 once that is over. CalculateFever enters stage 1 when the counter reaches totalFever;
 * FeverStep counts the time down and calls finishFever, which enters stage 2 and resets the
 * counter, timer and effects. FeverStep then completes the return, so it has to keep being called,
 * with the frame's dt, after fever itself has ended.
 */
#include "game/run/MainController.h"

// MainController: fever. The gauge fills from the counter; full, fever runs for `timeFever`
// seconds with the wide view, the grown capsule, the faster run, the speed lines and the wide
// particle shape, then fades back.

#include "game/hero/Body.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Text.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Log;
using platform::Time;

void MainController::FeverStep(Body* body, float dt, bool playing) {
  if (playing && eventID == 1) {
    if (body) {
      // Moves by a share of the remaining distance: at dt 0.02 the factor is 0.06, so a view of
      // 110 goes to 111.5.
      if (platform::Camera* cam = body->camreaMain.Get())
        cam->fieldOfView = platform::Lerp(cam->fieldOfView, 135.0f, 3.0f * dt);
      if (platform::CapsuleCollider* capsule = body->boxCollider.Get())
        capsule->SetRadius(platform::Lerp(capsule->radius(), 8.0f, 10.0f * dt));
    }
    speedFast = 55.0f;
    speedRun = platform::Lerp(speedRun, 55.0f, 2.0f * dt);
    counterTimeFever -= dt;
    if (imgFever) imgFever->SetFillAmount(counterTimeFever / timeFever);
    // finishFever sets eventID to 2, so with a body the block below already runs in this same
    // call.
    if (counterTimeFever <= 0.0f) finishFever();
  }
  if (eventID == 2 && body) {
    platform::Camera* cam = body->camreaMain.Get();
    if (cam) cam->fieldOfView = platform::Lerp(cam->fieldOfView, 110.0f, 2.0f * dt);
    if (platform::CapsuleCollider* capsule = body->boxCollider.Get())
      capsule->SetRadius(platform::Lerp(capsule->radius(), 2.5f, 10.0f * dt));
    // The easing nears 110 without landing on it, so the last unit is snapped; with no camera
    // there is no view to wait for.
    if (!cam || cam->fieldOfView <= 111.0f) {
      eventID = 0;
      if (cam) cam->fieldOfView = 110.0f;
    }
  }
}

void MainController::SetCounterFever(int v) {
  _counterFever = v;
  CalculateFever(v);
}

void MainController::CalculateFever(int _val) {
  if (imgFever) imgFever->SetFillAmount(static_cast<float>(_val) / static_cast<float>(totalFever));
  if (_val != totalFever) return;
  isFever = true;
  if (speedEffect) speedEffect->SetActive(true);
  if (particleSystem)
    particleSystem->shape.radius = platform::Lerp(particleSystem->shape.radius, 3.0f, 2.0f * Time::deltaTime());
  eventID = 1;
  Log("Fever................" + platform::FormatFloat(speedRun));
}

void MainController::finishFever() {
  Log("Level finish fever....");
  eventID = 2;
  isFever = false;
  SetCounterFever(0);
  speedFast = 48.0f;
  // Refilled here because CalculateFever starts a fever without touching the timer.
  counterTimeFever = timeFever;
  if (speedEffect) speedEffect->SetActive(false);
  if (particleSystem) particleSystem->shape.radius = 1.5f;
  speedRun = platform::Lerp(speedRun, speedFast, 2.0f * Time::deltaTime());
}

}  // namespace game
