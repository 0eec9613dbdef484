/*
 * Wipes the stored progress, then reloads the active scene.
 */
#include "game/flow/ResetProgress.h"

#include "game/util/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

void ResetProgress() {
  for (std::string_view key : keys::kProgress) platform::PlayerPrefs::DeleteKey(key);
  platform::Log("Progress reset: the next start is a first start");
  // Comes after the deletions, because the reloaded ScoreManager reads its stored values on
  // waking.
  platform::SceneManager::LoadScene(platform::SceneManager::GetActiveSceneName());
}

}  // namespace game
