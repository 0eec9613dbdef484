#pragma once
// Haptic feedback: one impact of a given strength.

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

/// How strong an impact feels.
enum class HapticImpact { Light, Medium, Heavy };

/// The haptic service of the process.
class HapticsService {
 public:
  virtual ~HapticsService() = default;
  /// Plays one impact.
  virtual void Impact(HapticImpact strength) = 0;

  /// The service of the process: the installed one, else one that feels nothing.
  static HapticsService& Get();
  /// Installs `service` (not owned; null restores the default). The services owner does it.
  static void Set(HapticsService* service);
};

/// Works on any machine: remembers every pulse (the last `kKeptPulses`) and turns each into
/// a rumble of the gamepad, where one is connected (the window passes it the rumble).
class OfflineHaptics : public HapticsService {
 public:
  /// Pulses kept for reading back; older ones are forgotten.
  static constexpr std::size_t kKeptPulses = 4096;
  void Impact(HapticImpact strength) override;
  /// The pulses so far, oldest first (tests, summaries).
  const std::vector<HapticImpact>& pulses() const { return pulses_; }
  /// Every pulse so far, also those forgotten.
  std::size_t pulseCount() const { return count_; }

 private:
  std::vector<HapticImpact> pulses_;
  std::size_t count_ = 0;
};

/// The game's way to the haptic service, and the window's way to a gamepad's rumble.
class Haptics {
 public:
  /// One impact through the service of the process; nothing while vibration is off.
  static void Impact(HapticImpact strength);
  /// Turns vibration on or off for every later impact (the player's setting; on at start).
  static void SetEnabled(bool enabled);
  static bool enabled();
  /// The rumble of a connected gamepad (null: no gamepad; the window sets and clears it).
  /// When: inside `Impact` of the offline service, on the engine's thread, for every impact
  /// it plays. May: start the pad's rumble; it must not change the scene.
  static void SetRumbleHook(std::function<void(HapticImpact)> hook);
  static const std::function<void(HapticImpact)>& rumbleHook();
};

}  // namespace platform
