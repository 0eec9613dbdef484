#pragma once
// The game's one state.

#include <cstdint>
#include <string_view>

namespace game {

/// The state of the run; stored as a 32-bit integer. `Replay` is a request that reloads the
/// scene and is never stored; `Pause` is declared and never entered.
enum class States : std::int32_t {
  Waiting = 0,
  Play = 1,
  GameOver = 2,
  Completed = 3,
  Replay = 4,
  Pause = 5,
};

}  // namespace game
