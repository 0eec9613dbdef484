#include "game/hero/BombRadius.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"

namespace game {

void BombRadius::Describe(platform::Fields<BombRadius>& f) {
  f.Field("objPS", &BombRadius::objPS)
      .Field("eventID", &BombRadius::eventID)
      .Range(0, 1)
      .Field("matFill", &BombRadius::matFill)
      .Needs<platform::Collider>();
}

void BombRadius::Update() {
  if (eventID != 1) return;
  createPS = true;
  platform::Transform* t = transform();
  // Per frame, not scaled by time: the blast reaches full size within a few frames.
  t->SetLocalScale(platform::MoveTowards(t->localScale(), maxScale, 4.2f));
  if (platform::Distance(t->localScale(), maxScale) < 0.01f) {
    t->SetLocalScale(maxScale);
    eventID = 0;
  }
}

}  // namespace game
