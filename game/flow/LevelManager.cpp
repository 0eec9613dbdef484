/*
 * Reads and writes the level number and the level-up flag as stored integers and holds no copy, so
 * GetLevel follows SaveLevel at once: a stored 4 reads as 5.
 */
#include "game/flow/LevelManager.h"

#include "game/util/AddCapped.h"
#include "game/util/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

int LevelManager::GetLevel() const { return PlayerPrefs::GetInt(keys::Level, 1); }
void LevelManager::SaveLevel() { PlayerPrefs::SetInt(keys::Level, AddCapped(GetLevel(), 1)); }
void LevelManager::LevelUp(bool state) { PlayerPrefs::SetInt(keys::LevelUp, state ? 1 : 0); }
bool LevelManager::IsLevelUp() const { return PlayerPrefs::GetInt(keys::LevelUp, 0) == 1; }

void LevelManager::Describe(platform::Fields<LevelManager>&) {}

}  // namespace game
