#pragma once
// The four full-screen panels, found in the scene by names equal to these values' names.

#include <cstdint>
#include <string_view>

namespace game {

/// A panel; stored as a 32-bit integer.
enum class Panels : std::int32_t {
  HomePanel = 0,
  HUDPanel = 1,
  LevelCompletePanel = 2,
  GameOverPanel = 3,
};

/// The text name of a panel value ("HomePanel", ...); empty for a value outside the four.
std::string_view PanelName(Panels panel);

}  // namespace game
