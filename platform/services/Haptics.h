#pragma once
// Haptic feedback: one impact of a given strength.

#include <functional>
#include <vector>

namespace platform {

/// How strong an impact feels.
enum class HapticImpact { Light, Medium, Heavy };

/// The haptic service of the process. Offline it remembers the impacts and passes each to
/// an optional rumble hook (the window loop turns them into a gamepad rumble when one is
/// connected).
class Haptics {
 public:
  /// Requests one impact.
  static void Impact(HapticImpact strength);
  /// Impacts requested so far (tests, summaries).
  static const std::vector<HapticImpact>& history();
  static void ClearHistory();
  /// Called for each impact (null: none).
  static void SetRumbleHook(std::function<void(HapticImpact)> hook);
};

}  // namespace platform
