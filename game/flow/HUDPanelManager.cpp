/*
 * Runs the in-run panel from its showing to the first press. Showing it reports the level start,
 * writes the level numbers and puts up the first tip if the game is waiting. Each frame then
 * watches for the press that moves the state to Play, after which the tip is taken down. The state
 * belongs to the GameManager, while the perfect flag and the tip latch live here.
 */
#include "game/flow/HUDPanelManager.h"

#include <string>

#include "game/ads/AnalyticsEvents.h"
#include "game/ads/SessionTimer.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/util/AddCapped.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

void HUDPanelManager::Describe(platform::Fields<HUDPanelManager>& f) {
  f.Field("levelSlider", &HUDPanelManager::levelSlider)
      .Field("currentLvlTxt", &HUDPanelManager::currentLvlTxt)
      .Field("nextLvlTxt", &HUDPanelManager::nextLvlTxt)
      .Field("scoreTxt", &HUDPanelManager::scoreTxt)
      .Field("coinTxt", &HUDPanelManager::coinTxt)
      .Field("tips", &HUDPanelManager::tips)
      .Field("animPerfect", &HUDPanelManager::animPerfect)
      .Action("HidePerfect", &HUDPanelManager::HidePerfect)
      .NeedsObject<GameManager>("Canvas");
}

void HUDPanelManager::SetIsPrefect(bool v) {
  _isPerfect = v;
  if (v && animPerfect) animPerfect->Play("Perfect");
}

void HUDPanelManager::HidePerfect() { _isPerfect = false; }

platform::GameObject* HUDPanelManager::FirstTip() const { return tips.empty() ? nullptr : tips.front().Get(); }

void HUDPanelManager::OnEnable() {
  GameManager* gm = GameManager::Instance();
  if (SessionTimer* timer = SessionTimer::Instance()) timer->SetStartTimer(true);
  // Without a manager the level falls back to 1, so the event and the labels still get a number.
  const int level = gm && gm->levelManager ? gm->levelManager->GetLevel() : 1;
  AnalyticsEvents::LevelStart(level);
  if (currentLvlTxt) currentLvlTxt->text = std::to_string(level);
  // Level 5 gives the labels 5 and 6.
  if (nextLvlTxt) nextLvlTxt->text = std::to_string(AddCapped(level, 1));
  _isPerfect = false;
  if (gm && gm->CheckState(States::Waiting)) {
    if (platform::GameObject* tip = FirstTip()) {
      tip->SetActive(true);
    } else {
      platform::LogWarning("HUDPanelManager on \"" + name() + "\": field \"tips\" holds no tip to show");
    }
  }
}

void HUDPanelManager::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->CheckState(States::Waiting) && platform::Input::GetMouseButtonDown(0)) gm->SetState(States::Play);
  // Tests the state apart from the press, so Play entered by another route also hides the tip;
  // hideTip lets this happen once.
  if (gm->CheckState(States::Play) && !hideTip) {
    hideTip = true;
    if (platform::GameObject* tip = FirstTip()) tip->SetActive(false);
  }
}

}  // namespace game
