#include "game/flow/HUDPanelManager.h"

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
      .Action("HidePerfect", &HUDPanelManager::HidePerfect);
}

void HUDPanelManager::SetIsPrefect(bool v) { _isPerfect = v; }

void HUDPanelManager::HidePerfect() { _isPerfect = false; }

void HUDPanelManager::OnEnable() {}

void HUDPanelManager::Update() {}

}  // namespace game
