#include "game/track/Follower.h"

#include "platform/paths/PathComponent.h"

namespace game {

void Follower::Describe(platform::Fields<Follower>& f) {
  f.Field("pathCreater", &Follower::pathCreater)
      .Field("prefItem", &Follower::prefItem)
      .Field("contItem", &Follower::contItem)
      .Field("speed", &Follower::speed);
}

void Follower::Start() {}

void Follower::Update() {}

void Follower::CreatePathItems() {}

void Follower::CreateItems(const platform::Vec3&, const platform::Quat&) {}

}  // namespace game
