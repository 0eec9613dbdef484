/*
 * Awake applies the lock and the random sideways shift, Update spins the visible part, and
 * OnTriggerEnter hands one coin to the run controller before asking for the object's destruction.
 * That request doubles as the mark that the coin is already taken.
 */
#include "game/track/Coin.h"

#include "game/run/MainController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace game {

void Coin::Describe(platform::Fields<Coin>& f) {
  f.Field("eventID", &Coin::eventID)
      .Field("index", &Coin::index)
      .Field("coinObj", &Coin::coinObj)
      .Field("posEnd", &Coin::posEnd)
      .Field("isLock", &Coin::isLock)
      .Field("take", &Coin::take)
      .Action("DeleteCompenents", &Coin::DeleteCompenents)
      .Needs<platform::Collider>()
      .NeedsObject<MainController>("MainController");
}

// Either component may be absent; what is found is destroyed.
void Coin::DeleteCompenents() {
  if (auto* box = GetComponent<platform::BoxCollider>()) platform::Destroy(box);
  if (auto* body = GetComponent<platform::Rigidbody>()) platform::Destroy(body);
}

void Coin::Awake() {
  if (platform::GameObject* visible = coinObj.Get()) visible->SetActive(!isLock);
  // Comes after the lock, which therefore applies whatever eventID holds.
  if (eventID != 0) return;
  const int shift = platform::Random::Range(-4, 4);
  platform::Transform* t = transform();
  const platform::Vec3 at = t->localPosition();
  // The draw is subtracted: 3 moves local x from 0 to -3.
  t->SetLocalPosition(platform::Vec3(at.x - static_cast<float>(shift), at.y, at.z));
}

void Coin::Update() {
  if (platform::GameObject* visible = coinObj.Get()) {
    visible->transform()->Rotate(platform::Vec3(0.0f, 1.0f, 0.0f), speedRotate * platform::Time::deltaTime(), platform::Space::Self);
  }
}

void Coin::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  // A coin counts once, also when several of the hero's colliders reach it in one step.
  platform::Engine* engine = platform::Engine::Current();
  // Sees the Destroy request that the first entry makes at the end of this method.
  if (engine && engine->IsDestroyRequested(*gameObject())) return;
  MainController* mc = MainController::Instance();
  if (!mc) {
    platform::LogWarning("Coin on \"" + name() + "\": no run controller to count the coin");
  } else {
    mc->AddCoin(1);
  }
  // Runs without a controller too, so the coin then disappears uncounted.
  platform::Destroy(gameObject());
}

}  // namespace game
