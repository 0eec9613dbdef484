/*
 * Adds up frame time until an interstitial is due, then stops adding until ResetTimer opens the
 * next interval.
 */
#include "game/ads/SessionTimer.h"

#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace game {

platform::Ref<SessionTimer> SessionTimer::_instance;

void SessionTimer::Describe(platform::Fields<SessionTimer>& f) {
  f.Field("time", &SessionTimer::time, platform::FieldUse::Runtime);
}

void SessionTimer::Awake() {
  if (_instance) return;  // a second timer stays idle: nobody switches it on
  _instance = this;
  platform::DontDestroyOnLoad(gameObject());
}

void SessionTimer::Update() {
  if (readyToShowAd || !startTimer) return;
  time += platform::Time::deltaTime();
  // The comparison is strict: a count of exactly 35 is not ready yet and needs one more frame.
  if (time > sessionTime) readyToShowAd = true;
}

void SessionTimer::ResetTimer() {
  readyToShowAd = false;
  time = 0.0f;
}

}  // namespace game
