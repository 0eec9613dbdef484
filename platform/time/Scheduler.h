#pragma once
// Delayed calls by name and timed routines, each owned by a component and dropped with it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
class Engine;

/// Runs work after a delay of scaled time, after the frame's Update calls. A call set in
/// frame N runs in frame N+1 at the earliest, even with a delay of 0. Due calls run in order
/// of their due time, then of setting. A call whose owner has been destroyed is dropped;
/// disabling the owner does not stop it. While the engine is paused, only owners it keeps
/// running get their calls (`Engine::IsRunning`); the others wait.
///
/// A delayed call's or routine step's contract. When: in `OnAfterUpdate`, after every
/// component's Update of the frame in which it is due, and only while its owner lives and
/// runs (see above); time stands still while the time scale is 0 or the engine is paused.
/// Exists: the frame's state after Update. May: change anything a component's Update may,
/// set further calls and routines (run in a later frame at the earliest); destructions it
/// requests happen right after the due calls.
class Scheduler : public EngineSystem {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  /// The scheduler of `engine`, added on first use.
  static Scheduler& Of(Engine& engine);

  /// Calls `function` after `seconds` under `name` for `owner` (cancellable by that name).
  void Invoke(Component& owner, std::string name, float seconds, std::function<void()> function);
  /// Calls `owner`'s named action `name` (from its field table) after `seconds`. An owner
  /// without such an action gets a log line and nothing is scheduled.
  void Invoke(Component& owner, std::string name, float seconds);
  /// Drops every pending call of `owner` under `name`.
  void CancelInvoke(const Component& owner, std::string_view name);
  /// Drops every pending call of `owner` (routines stay).
  void CancelInvoke(const Component& owner);
  /// True when `owner` has a pending call under `name`.
  bool IsInvoking(const Component& owner, std::string_view name) const;
  /// The number of pending calls of `owner` under `name` (0 or more; an owner may set several).
  std::size_t InvokeCount(const Component& owner, std::string_view name) const;
  /// Starts a timed routine: waits `seconds`, then runs `step`. A step may start further
  /// routines. Returns a number that `StopRoutine` takes.
  std::uint64_t StartRoutine(Component& owner, float seconds, std::function<void()> step);
  /// Stops one routine before it runs.
  void StopRoutine(std::uint64_t routine);
  /// Stops every routine of `owner`.
  void StopAllRoutines(const Component& owner);
  /// Calls and routines waiting (for tests).
  std::size_t pendingCount() const;

  void OnAfterUpdate() override;

 private:
  struct Entry {
    ObjectId owner;
    std::string name;  // empty for routines
    bool isRoutine = false;
    double due = 0.0;
    int setFrame = 0;
    std::uint64_t order = 0;
    std::function<void()> function;
  };

  std::uint64_t Add(Component& owner, std::string name, bool isRoutine, float seconds, std::function<void()> fn);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::uint64_t nextOrder_ = 1;
};

/// Calls `owner`'s named action `name` after `seconds` (the engine's `Invoke("tapticRun", 0.5f)`).
void Invoke(Component* owner, std::string name, float seconds);
/// Calls `function` after `seconds` under `name` for `owner`.
void Invoke(Component* owner, std::string name, float seconds, std::function<void()> function);
/// Cancels every pending call of `owner` under `name`.
void CancelInvoke(Component* owner, std::string_view name);
/// True when `owner` has a pending call under `name`.
bool IsInvoking(const Component* owner, std::string_view name);
/// Waits `seconds`, then runs `step`, as a routine of `owner`.
std::uint64_t StartRoutine(Component* owner, float seconds, std::function<void()> step);

}  // namespace platform
