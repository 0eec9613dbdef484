#pragma once
// Starting the game over, as the settings screen's "Reset progress" asks.

namespace game {

/// Deletes every key of the game's progress (`keys::kProgress`: level, score, best score,
/// coins, the level-up flag and the play order), so the store holds them as a fresh install
/// does, and reloads the scene: it opens on the home screen of a first start. The player's
/// settings are not progress and stay.
void ResetProgress();

}  // namespace game
