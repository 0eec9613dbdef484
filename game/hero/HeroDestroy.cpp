/*
 * Breaks the hero into pieces: the effect stays hidden from creation until Init, which sizes the
 * pieces, pushes each one upward and then shows the effect. scaleXZ has to be set before Init,
 * since it is read only there.
 */
#include "game/hero/HeroDestroy.h"

#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void HeroDestroy::Describe(platform::Fields<HeroDestroy>& f) {
  f.Field("contPizza", &HeroDestroy::contPizza)
      .Field("ppDestroy", &HeroDestroy::ppDestroy)
      .Field("scaleXZ", &HeroDestroy::scaleXZ)
      .Min(0);
}

void HeroDestroy::Awake() {
  if (platform::GameObject* effect = ppDestroy.Get()) effect->SetActive(false);
}

void HeroDestroy::Init() {
  if (platform::GameObject* pieces = contPizza.Get()) {
    platform::Transform* t = pieces->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      platform::Transform* piece = t->GetChild(i);
      // Only the width and depth change: with scaleXZ 2, a piece scaled (1, 0.4, 1) becomes (2,
      // 0.4, 2).
      piece->SetLocalScale(platform::Vec3(scaleXZ, piece->localScale().y, scaleXZ));
      JumpPizza(piece->gameObject()->GetComponent<platform::Rigidbody>());
    }
  }
  if (platform::GameObject* effect = ppDestroy.Get()) effect->SetActive(true);
}

void HeroDestroy::JumpPizza(platform::Rigidbody* _rb) {
  // A piece without a rigidbody is still resized but gets no push.
  if (!_rb) return;
  // One step of a vertical force; the pieces start overlapping, so the physics pushes them
  // apart sideways as they rise.
  _rb->AddForce(platform::Vec3(0.0f, 5.0f * platform::Random::Range(kMinPush, kMaxPush), 0.0f));
}

}  // namespace game
