#pragma once
// Work on a thread of its own, joined before its owner goes on past it.

#include <functional>
#include <memory>

namespace platform {

/// Runs `work` on a thread of its own, joined by `Join` or at the latest when the object goes
/// (the standard library's `std::jthread` where it has one). In a build without threads (the
/// browser's: threads there need the page to be cross-origin isolated) the work runs at once,
/// inside the constructor, so callers read the same either way: whatever the work wrote is
/// theirs to read after `Join`. `work` must not throw.
class JoiningThread {
 public:
  explicit JoiningThread(std::function<void()> work);
  /// Joins.
  ~JoiningThread();
  JoiningThread(const JoiningThread&) = delete;
  JoiningThread& operator=(const JoiningThread&) = delete;

  /// Waits until the work is done; at once when it already is, or after an earlier `Join`.
  void Join();
  /// True when the work runs on a thread of its own in this build.
  static bool HasThreads();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
