#pragma once
// The ad pacing timer: interstitials at least 35 seconds of play apart, across scene loads.

#include "platform/core/Component.h"

namespace game {

/// Counts frame time (scaled, so a paused game does not count) once the HUD has switched it
/// on, and raises `ReadyToShowAd` when more than `sessionTime` seconds have passed since the
/// last reset. The first timer of the process becomes `Instance` and survives scene loads;
/// the one that every later load of the scene creates stays idle and goes with its scene.
class SessionTimer : public platform::Component {
 public:
  /// The live timer, or null when there is none.
  static SessionTimer* Instance() { return _instance.Get(); }
  static platform::Ref<SessionTimer> _instance;

  /// Seconds counted since the last reset (0 at creation).
  float time = 0.0f;

  /// Becomes `Instance` and is kept across scene loads when no timer lives yet.
  void Awake() override;
  /// Counts the frame's time while switched on and not yet ready.
  void Update() override;

  /// True once counting is switched on (the HUD does it at the start of every run).
  bool StartTimer() const { return startTimer; }
  void SetStartTimer(bool value) { startTimer = value; }
  /// True when an interstitial may be shown (more than `sessionTime` seconds counted).
  bool ReadyToShowAd() const { return readyToShowAd; }
  void SetReadyToShowAd(bool value) { readyToShowAd = value; }
  /// Not ready, count from 0 again; counting stays switched on. Called when an
  /// interstitial has been closed.
  void ResetTimer();

  /// The interval, seconds (35).
  float SessionTime() const { return sessionTime; }

  static void Describe(platform::Fields<SessionTimer>& f);

 private:
  float sessionTime = 35.0f;
  bool startTimer = false;
  bool readyToShowAd = false;
};

}  // namespace game
