#include "game/hero/Body.h"

// Body: the warning and the end of the run. A cube of another colour warns the hero; the
// warning slows the run and, held too long outside fever, ends it with the hero's burst.

#include <vector>

#include "game/levels/CustomData.h"
#include "game/run/MainController.h"
#include "game/track/Pixel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace game {

void Body::ShowWarningLook(bool warning) {
  if (platform::GameObject* look = objBodyWarning.Get()) look->SetActive(warning);
  if (platform::GameObject* look = objBodyNormal.Get()) look->SetActive(!warning);
}

void Body::SetHealth(int v) {
  _health = v;
  GenerateHealth(v);
}

void Body::HealthStep(float dt) {
  MainController* mc = MainController::Instance();
  if (!mc) return;
  // 1. The warning timer, suspended in fever.
  if (isWarning && !mc->isFever) {
    ShowWarningLook(true);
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
    ShowWarningLook(false);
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

}  // namespace game
