#pragma once
// Every key the game keeps in the preference store, in one place. Stored data depends on
// these texts: a key is never renamed, only added.

#include <array>
#include <string_view>

namespace game::keys {

/// The level number shown to the player (int, 1 when absent).
inline constexpr std::string_view Level = "Level";
/// The running score total across runs since it was last cleared (int, 0 when absent).
inline constexpr std::string_view Score = "Score";
/// The best running score total (int, 0 when absent).
inline constexpr std::string_view BestScore = "BestScore";
/// The coin count (int, 0 when absent).
inline constexpr std::string_view Coin = "Coin";
/// 1 when the last run ended with the next button, so the next scene opens on the HUD (int, 0 when absent).
inline constexpr std::string_view LevelUp = "LevelUp";
/// The play order's template indices, each followed by "," (text, empty when absent).
inline constexpr std::string_view LevelID = "LevelID";
/// The play order's template kinds, "0" normal or "1" bonus, each followed by "," (text, empty when absent).
inline constexpr std::string_view LevelType = "LevelType";
/// Position in the play order of the level to play next (int, 0 when absent).
inline constexpr std::string_view SelectIndex = "SelectIndex";
/// 1 when the play order is rebuilt, shuffled, at the next run start (int, 0 when absent).
inline constexpr std::string_view Mixer = "Mixer";

/// Every key of the player's progress: what a reset deletes (a fresh install has none).
inline constexpr std::array<std::string_view, 9> kProgress = {Level,  Score,     BestScore,   Coin, LevelUp,
                                                              LevelID, LevelType, SelectIndex, Mixer};

}  // namespace game::keys
