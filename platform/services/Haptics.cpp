#include "platform/services/Haptics.h"

namespace platform {
namespace {
struct State {
  std::vector<HapticImpact> history;
  std::function<void(HapticImpact)> hook;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void Haptics::Impact(HapticImpact strength) {
  State& s = state();
  // Keep the history bounded in long runs.
  if (s.history.size() >= 100000) s.history.erase(s.history.begin(), s.history.begin() + 50000);
  s.history.push_back(strength);
  if (s.hook) s.hook(strength);
}

const std::vector<HapticImpact>& Haptics::history() { return state().history; }
void Haptics::ClearHistory() { state().history.clear(); }
void Haptics::SetRumbleHook(std::function<void(HapticImpact)> hook) { state().hook = std::move(hook); }

}  // namespace platform
