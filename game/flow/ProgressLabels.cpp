/*
 * Copies the stored level and best score into two labels, with both engine callbacks sharing one
 * routine that can be repeated freely because it only reads the store. Each label is handled on
 * its own, so an empty one does not stop the other.
 */
#include "game/flow/ProgressLabels.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScoreManager.h"
#include "platform/ui/Text.h"

namespace game {

void ProgressLabels::Describe(platform::Fields<ProgressLabels>& f) {
  f.Field("levelTxt", &ProgressLabels::levelTxt).Field("bestTxt", &ProgressLabels::bestTxt);
}

void ProgressLabels::OnEnable() { Write(); }

void ProgressLabels::Start() { Write(); }

void ProgressLabels::Write() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (platform::Text* level = levelTxt.Get(); level && gm->levelManager) {
    level->text = "Level " + std::to_string(gm->levelManager->GetLevel());
  }
  if (platform::Text* best = bestTxt.Get(); best && gm->scoreManager) {
    const int value = gm->scoreManager->GetBestScore();
    best->text = "Best: " + std::to_string(value);
    // Switches the label only when its state differs: a best of 0 hides it, 120 shows it.
    if (best->gameObject()->activeSelf() != (value > 0)) best->gameObject()->SetActive(value > 0);
  }
}

}  // namespace game
