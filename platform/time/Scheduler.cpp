/*
 * Keeps named delayed calls and routines in one unsorted list, each entry tied to its owner by id,
 * and runs the due ones once per frame. Invoke and StartRoutine both go through Add, which stamps
 * the due time, the frame of setting and a running number. OnAfterUpdate then takes the due
 * entries out, sorts them and calls them. The free functions at the end forward to the current
 * engine's scheduler.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
// Slack for rounding, so a call whose due time lands a hair after the frame's time still runs in
// that frame.
constexpr double kDueEpsilon = 1e-9;
}

Scheduler& Scheduler::Of(Engine& engine) {
  if (Scheduler* existing = engine.GetSystem<Scheduler>()) return *existing;
  return engine.AddSystem<Scheduler>(engine);
}

std::uint64_t Scheduler::Add(Component& owner, std::string name, bool isRoutine, float seconds,
                             std::function<void()> fn) {
  // NaN, infinite and negative delays all become 0, which means the next frame that may run the
  // call.
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  Entry e;
  e.owner = owner.id();
  e.name = std::move(name);
  e.isRoutine = isRoutine;
  e.due = engine_.clock().time + seconds;
  // Between frames the next frame counts as later than the setting.
  e.setFrame = engine_.clock().frameCount - (engine_.inFrame() ? 0 : 1);
  // The number breaks ties between equal due times and is also the handle StopRoutine takes.
  e.order = nextOrder_++;
  e.function = std::move(fn);
  entries_.push_back(std::move(e));
  return entries_.back().order;
}

void Scheduler::Invoke(Component& owner, std::string name, float seconds, std::function<void()> function) {
  Add(owner, std::move(name), false, seconds, std::move(function));
}

void Scheduler::Invoke(Component& owner, std::string name, float seconds) {
  // An owner without type information is treated like one without the action: logged, nothing
  // scheduled.
  const ActionInfo* action = owner.type() ? owner.type()->FindAction(name) : nullptr;
  if (!action) {
    LogWarning("Invoke: \"" + owner.name() + "\" has no action \"" + name + "\"");
    return;
  }
  // The lambda holds a Ref and not a bare pointer, so the target is looked up again when the call
  // runs.
  Ref<Component> target(&owner);
  auto call = action->call;
  Add(owner, std::move(name), false, seconds, [target, call] {
    if (Component* c = target.Get()) call(*c);
  });
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
  std::erase_if(entries_, [&](const Entry& e) { return !e.isRoutine && e.owner == owner.id() && e.name == name; });
}

void Scheduler::CancelInvoke(const Component& owner) {
  std::erase_if(entries_, [&](const Entry& e) { return !e.isRoutine && e.owner == owner.id(); });
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.isRoutine && e.owner == owner.id() && e.name == name; });
}

std::size_t Scheduler::InvokeCount(const Component& owner, std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.isRoutine && e.owner == owner.id() && e.name == name; }));
}

std::uint64_t Scheduler::StartRoutine(Component& owner, float seconds, std::function<void()> step) {
  return Add(owner, std::string(), true, seconds, std::move(step));
}

// Calls and routines draw from the same numbers, so the isRoutine test keeps this from removing a
// delayed call.
void Scheduler::StopRoutine(std::uint64_t routine) {
  std::erase_if(entries_, [&](const Entry& e) { return e.isRoutine && e.order == routine; });
}

void Scheduler::StopAllRoutines(const Component& owner) {
  std::erase_if(entries_, [&](const Entry& e) { return e.isRoutine && e.owner == owner.id(); });
}

std::size_t Scheduler::pendingCount() const { return entries_.size(); }

void Scheduler::OnAfterUpdate() {
  const double now = engine_.clock().time;
  const int frame = engine_.clock().frameCount;
  std::vector<Entry> due;
  // Due entries leave entries_ before the first one runs, so a call may add to or erase from the
  // list without disturbing a loop over it.
  std::erase_if(entries_, [&](Entry& e) {
    Object* owner = Object::Resolve(e.owner);
    if (!owner) return true;
    // With frameCount at 10, a call set inside the frame has setFrame 10 and waits for frame 11;
    // one set between frames has 9 and may run in frame 10.
    if (e.setFrame >= frame || e.due > now + kDueEpsilon) return false;
    // While the engine is paused only the pause's own screens get their calls.
    if (!engine_.IsRunning(*static_cast<Component*>(owner))) return false;
    due.push_back(std::move(e));
    return true;
  });
  std::sort(due.begin(), due.end(),
            [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Entry& e : due) {
    // An earlier call of this batch may have destroyed the owner.
    if (!Object::Resolve(e.owner)) continue;
    e.function();
  }
}

void Invoke(Component* owner, std::string name, float seconds) {
  Engine* e = Engine::Current();
  if (e && owner) Scheduler::Of(*e).Invoke(*owner, std::move(name), seconds);
}

void Invoke(Component* owner, std::string name, float seconds, std::function<void()> function) {
  Engine* e = Engine::Current();
  if (e && owner) Scheduler::Of(*e).Invoke(*owner, std::move(name), seconds, std::move(function));
}

void CancelInvoke(Component* owner, std::string_view name) {
  Engine* e = Engine::Current();
  if (e && owner) Scheduler::Of(*e).CancelInvoke(*owner, name);
}

bool IsInvoking(const Component* owner, std::string_view name) {
  Engine* e = Engine::Current();
  return e && owner && Scheduler::Of(*e).IsInvoking(*owner, name);
}

// Returns 0 when there is no engine or owner; real numbers start at 1, so 0 matches no routine.
std::uint64_t StartRoutine(Component* owner, float seconds, std::function<void()> step) {
  Engine* e = Engine::Current();
  return e && owner ? Scheduler::Of(*e).StartRoutine(*owner, seconds, std::move(step)) : 0;
}

}  // namespace platform
