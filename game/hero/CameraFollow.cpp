/*
 * Sets up the level's sky and fog once, then moves the camera each frame in two stages. First a
 * requested glide steps toward one of two fixed local viewpoints; then, while the hero is in pipe
 * mode, a sway pulls the camera toward the side the hero is on. Both stages write the same local
 * position, the sway last. The sway's three anchor positions come from where the camera stands
 * when the hero is found.
 */
#include "game/hero/CameraFollow.h"

#include "game/hero/Body.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace game {

using platform::Vec3;

void CameraFollow::Describe(platform::Fields<CameraFollow>& f) {
  using platform::FieldUse;
  f.Field("eventID", &CameraFollow::eventID)
      .Range(0, 2)
      .Field("target", &CameraFollow::target, FieldUse::Runtime)
      .Field("offset", &CameraFollow::offset)
      .Needs<platform::Camera>();
}

void CameraFollow::Awake() {
  platform::Camera* main = platform::Camera::main();
  if (!main) main = GetComponent<platform::Camera>();
  if (main) {
    main->backgroundColor = platform::Random::ColorHSV(0.0f, 1.0f, 0.3f, 0.3f, 0.9f, 0.9f, 1.0f, 1.0f);
    // The far end of the track fades into the same pastel sky.
    platform::RenderSettings& look = platform::RenderSettings::Current();
    look.fog = true;
    look.fogColor = main->backgroundColor;
    look.fogStartDistance = 60.0f;
    look.fogEndDistance = 190.0f;
  }
  posRotate = Vec3(0.0f, 13.0f, -17.5f);
  posRun = Vec3(0.0f, 15.0f, -18.0f);
}

void CameraFollow::Update() {
  platform::Transform* t = transform();
  if (!target) {
    // Every frame until a hero is found (and again once it is gone): the sway stands still.
    target = platform::GameObject::FindWithTag("Player");
    // Retaken in each frame without a target, last in the frame that finds one; from then on the
    // anchors stay fixed, 10 units to either side at the camera's height and depth of that moment.
    const Vec3 p = t->localPosition();
    leftRange = Vec3(-10.0f, p.y, p.z);
    rightRange = Vec3(10.0f, p.y, p.z);
    middleRange = p;
  }
  // The glides and the sway are per frame, not scaled by time.
  if (eventID == 1) {
    t->SetLocalPosition(platform::MoveTowards(t->localPosition(), posRotate, 0.6f));
    // Request 1 is not cleared on arrival, so it goes on holding the camera here until eventID
    // changes.
    if (platform::Distance(t->localPosition(), posRotate) < 0.11f) t->SetLocalPosition(posRotate);
  }
  if (eventID == 2) {
    t->SetLocalPosition(platform::MoveTowards(t->localPosition(), posRun, 0.7f));
    if (platform::Distance(t->localPosition(), posRun) < 0.01f) {
      eventID = 0;
      t->SetLocalPosition(posRun);
    }
  }
  platform::GameObject* hero = target.Get();
  Body* body = hero ? hero->GetComponent<Body>() : nullptr;
  if (!body || !body->isPipe()) return;
  const float x = hero->transform()->localPosition().x;
  // Two pulls of 5% per frame. With the hero at x = 8 the first goes right and the second back to
  // the middle, so the camera settles about halfway out; between -6 and 6 both pull to the middle.
  t->SetLocalPosition(platform::Slerp(t->localPosition(), x > 6.0f ? rightRange : middleRange, smoothSpeed));
  t->SetLocalPosition(platform::Slerp(t->localPosition(), x < -6.0f ? leftRange : middleRange, smoothSpeed));
}

}  // namespace game
