/*
 * Passes each impact from the game through the on/off switch to the installed service, or to a
 * silent one when none is installed. The offline service records the pulse and then calls the
 * rumble hook, which is shared by the whole process.
 */
#include "platform/services/Haptics.h"

namespace platform {
namespace {
class NoHaptics final : public HapticsService {
 public:
  void Impact(HapticImpact) override {}
};

HapticsService* g_service = nullptr;
bool g_enabled = true;

std::function<void(HapticImpact)>& Rumble() {
  static std::function<void(HapticImpact)> hook;
  return hook;
}
}  // namespace

HapticsService& HapticsService::Get() {
  static NoHaptics fallback;
  return g_service ? *g_service : fallback;
}

void HapticsService::Set(HapticsService* service) { g_service = service; }

// At 4096 pulses the oldest 2048 go, so the list holds 2049 after this one, while count_ keeps the
// full total.
void OfflineHaptics::Impact(HapticImpact strength) {
  // Keep the memory bounded in long runs: forget the older half at the limit.
  if (pulses_.size() >= kKeptPulses) pulses_.erase(pulses_.begin(), pulses_.begin() + kKeptPulses / 2);
  pulses_.push_back(strength);
  ++count_;
  if (const auto& rumble = Rumble()) rumble(strength);
}

void Haptics::Impact(HapticImpact strength) {
  if (g_enabled) HapticsService::Get().Impact(strength);
}
void Haptics::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Haptics::enabled() { return g_enabled; }
void Haptics::SetRumbleHook(std::function<void(HapticImpact)> hook) { Rumble() = std::move(hook); }
const std::function<void(HapticImpact)>& Haptics::rumbleHook() { return Rumble(); }

}  // namespace platform
