#include "game/track/Coin.h"

namespace game {

void Coin::Describe(platform::Fields<Coin>& f) {
  f.Field("eventID", &Coin::eventID)
      .Field("index", &Coin::index)
      .Field("coinObj", &Coin::coinObj)
      .Field("posEnd", &Coin::posEnd)
      .Field("isLock", &Coin::isLock)
      .Field("take", &Coin::take)
      .Action("DeleteCompenents", &Coin::DeleteCompenents);
}

void Coin::DeleteCompenents() {}

void Coin::Awake() {}

void Coin::Update() {}

void Coin::OnTriggerEnter(platform::Collider&) {}

}  // namespace game
