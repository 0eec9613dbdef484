#include "game/flow/LevelManager.h"

#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

int LevelManager::GetLevel() const { return PlayerPrefs::GetInt("Level", 1); }
void LevelManager::SaveLevel() { PlayerPrefs::SetInt("Level", GetLevel() + 1); }
void LevelManager::LevelUp(bool state) { PlayerPrefs::SetInt("LevelUp", state ? 1 : 0); }
bool LevelManager::IsLevelUp() const { return PlayerPrefs::GetInt("LevelUp", 0) == 1; }

void LevelManager::Describe(platform::Fields<LevelManager>&) {}

}  // namespace game
