/*
 * Moves one visible leg between its running, jumping and landing heights, one eased step per
 * frame. Update reads the state from eventID and changes only the leg's own object. States 1 and 2
 * write the rest height into _rangeY, and state 3 returns the leg to it.
 */
#include "game/hero/Leg.h"

#include "game/run/MainController.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void Leg::Describe(platform::Fields<Leg>& f) {
  f.Field("objLeg", &Leg::objLeg)
      .Field("objPivot", &Leg::objPivot)
      .Field("eventID", &Leg::eventID)
      .Range(0, 4);
}

void Leg::ChangeColor(platform::Material* _mat) {
  platform::GameObject* leg = objLeg.Get();
  if (!leg) return;
  platform::Transform* t = leg->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* r = t->GetChild(i)->gameObject()->GetComponent<platform::MeshRenderer>()) r->SetSharedMaterial(_mat);
}

void Leg::Update() {
  platform::GameObject* leg = objLeg.Get();
  if (!leg) return;
  platform::Transform* t = leg->transform();
  // The fractions are per frame, not scaled by time: the legs settle over a few frames.
  switch (eventID) {
    case 1: {
      leg->SetActive(true);
      MainController* mc = MainController::Instance();
      _rangeY = (mc ? mc->rangeY : 0.0f) * 0.5f;
      t->SetLocalPosition(platform::Lerp(t->localPosition(), platform::Vec3(0.0f, _rangeY, 0.0f), 0.2f));
      break;
    }
    case 2:
      // saveY keeps later frames from replacing the rest height with a height already partway to
      // 0.3.
      if (!saveY) {
        _rangeY = t->localPosition().y;
        saveY = true;
      }
      t->SetLocalPosition(platform::Lerp(t->localPosition(), platform::Vec3(0.0f, 0.3f, 0.0f), 0.125f));
      break;
    case 4:
      leg->SetActive(false);
      break;
    case 3:
      leg->SetActive(true);
      // Re-arms the capture, so the next jump records a new rest height.
      saveY = false;
      t->SetLocalPosition(platform::Lerp(t->localPosition(), platform::Vec3(0.0f, _rangeY, 0.0f), 0.25f));
      break;
    default:
      break;
  }
}

}  // namespace game
