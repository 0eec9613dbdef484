/*
 * Start lays copies of the item over the first stretch of the curve, then Update moves this
 * object's own transform along the same stretch. distanceTravelled grows with time and sets the
 * pose on the curve until it passes kReach, after which eventID stays 0 and the ride is over.
 */
#include "game/track/Follower.h"

#include <string>

#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/math/Text.h"
#include "platform/paths/PathComponent.h"
#include "platform/time/Time.h"

namespace game {

namespace {

// The copies and the ride cover this much of the curve's start (world units).
constexpr float kReach = 10.0f;
// Distance between neighbouring copies (world units): 17 copies from 0 to 9.6.
constexpr float kCopySpacing = 0.6f;

}  // namespace

void Follower::Describe(platform::Fields<Follower>& f) {
  f.Field("pathCreater", &Follower::pathCreater)
      .Field("prefItem", &Follower::prefItem)
      .Field("contItem", &Follower::contItem)
      .Field("speed", &Follower::speed)
      .Min(0);
}

void Follower::Start() {
  speed = 20.0f;
  CreatePathItems();
}

void Follower::Update() {
  // At speed 20 the ride covers kReach in about half a second. The distance grows even without a
  // curve.
  distanceTravelled += speed * platform::Time::deltaTime();
  // The frame that passes kReach returns before moving, so the ride leaves the object at the pose
  // of the frame before.
  if (distanceTravelled > kReach) {
    eventID = 0;
    return;
  }
  if (eventID != 1) return;
  platform::PathComponent* curve = pathCreater.Get();
  if (!curve) return;
  const platform::VertexPath& path = curve->path();
  transform()->SetPositionAndRotation(path.GetPointAtDistance(distanceTravelled), path.GetRotationAtDistance(distanceTravelled));
}

void Follower::CreatePathItems() {
  platform::PathComponent* curve = pathCreater.Get();
  // Reported once here; Update meets the same case during the ride and returns silently.
  if (!curve) {
    platform::LogWarning("Follower on \"" + name() + "\": no curve (pathCreater); nothing to copy or ride");
    return;
  }
  for (float d = 0.0f; d < kReach; d += kCopySpacing) {
    const platform::VertexPath& path = curve->path();
    const platform::Quat rotation = path.GetRotationAtDistance(d);
    platform::Log("create... " + platform::FormatFloat(rotation.w));
    CreateItems(path.GetPointAtDistance(d), rotation);
  }
}

void Follower::CreateItems(const platform::Vec3& _pos, const platform::Quat& _rot) {
  MyUtils::CreateUtils(prefItem.Get(), _pos, contItem.Get(), _rot);
}

}  // namespace game
