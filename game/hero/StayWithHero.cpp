/*
 * Puts an effect's object at a fixed offset from its target, on activation and again each frame,
 * through one shared placing step. Start only warns about a missing target; the placing itself
 * passes over one silently.
 */
#include "game/hero/StayWithHero.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace game {

void StayWithHero::Describe(platform::Fields<StayWithHero>& f) {
  f.Field("target", &StayWithHero::target)
      .Field("offset", &StayWithHero::offset)
      .Field("turnWithTarget", &StayWithHero::turnWithTarget);
}

void StayWithHero::Start() {
  if (!target) platform::LogWarning("StayWithHero on \"" + name() + "\": no target; the effect stays where it stands");
}

void StayWithHero::OnEnable() { Place(); }

void StayWithHero::Update() { Place(); }

void StayWithHero::Place() {
  const platform::GameObject* to = target.Get();
  if (!to) return;
  const platform::Transform* anchor = to->transform();
  // With the target turned 90 degrees about y, an offset of (0, 0, 2) lands 2 units along the
  // world x axis.
  const platform::Quat turn = anchor->rotation();
  // The offset turns with the target but is not scaled by it.
  const platform::Vec3 at = anchor->position() + turn * offset;
  if (turnWithTarget) {
    transform()->SetPositionAndRotation(at, turn);
  } else {
    transform()->SetPosition(at);
  }
}

}  // namespace game
