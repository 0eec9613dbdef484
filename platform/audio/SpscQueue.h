#pragma once
// A bounded queue between exactly one producing thread and one consuming thread, without
// locks or allocation after construction: the game thread posts, the audio callback drains.

#include <array>
#include <atomic>
#include <cstddef>

namespace platform {

/// Holds up to `Capacity - 1` values of `T` (trivially copyable; `Capacity` a power of two).
/// `TryPush` only from the producing thread, `TryPop` only from the consuming thread; both
/// are wait-free and never allocate.
template <class T, std::size_t Capacity>
class SpscQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "Capacity is a power of two");

 public:
  /// Appends `value`; false (and nothing changes) when the queue is full.
  bool TryPush(const T& value) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) & kMask;
    if (next == head_.load(std::memory_order_acquire)) return false;
    slots_[tail] = value;
    tail_.store(next, std::memory_order_release);
    return true;
  }
  /// Takes the oldest value into `out`; false when the queue is empty.
  bool TryPop(T& out) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    out = slots_[head];
    head_.store((head + 1) & kMask, std::memory_order_release);
    return true;
  }
  /// Values that fit at most.
  static constexpr std::size_t capacity() { return Capacity - 1; }

 private:
  static constexpr std::size_t kMask = Capacity - 1;
  std::array<T, Capacity> slots_{};
  // Apart, so the two threads do not share a cache line for their own index.
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace platform
