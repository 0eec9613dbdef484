#pragma once
// Adding to the counts the game keeps (level number, score total, coins) without running
// past the integer limits.

#include <limits>

namespace game {

/// `value` + `add`, held at the largest (or smallest) int instead of wrapping past it. A
/// player who somehow reached the top keeps it rather than a negative count.
inline int AddCapped(int value, int add) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  if (add > 0 && value > kMax - add) return kMax;
  if (add < 0 && value < kMin - add) return kMin;
  return value + add;
}

}  // namespace game
