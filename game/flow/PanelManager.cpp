/*
 * Finds panels by object name and switches them from a timed routine. A name with no match is
 * passed on as an empty panel, so the routine still starts and then changes nothing.
 */
#include "game/flow/PanelManager.h"

#include "platform/time/Scheduler.h"

namespace game {

void PanelManager::Describe(platform::Fields<PanelManager>& f) {
  f.Field("panels", &PanelManager::panels).MaxCount(4).Check(IsPanel);
}

std::string PanelManager::IsPanel(const platform::Ref<platform::GameObject>& panel) {
  if (!panel) return "is empty; every entry names one of the four panels";
  // Each entry is judged alone, so two entries with the same name both pass; FindPanel then uses
  // the first.
  for (const Panels p : {Panels::HomePanel, Panels::HUDPanel, Panels::LevelCompletePanel, Panels::GameOverPanel})
    if (panel->name() == PanelName(p)) return {};
  return "\"" + panel->name() + "\" is not HomePanel, HUDPanel, LevelCompletePanel or GameOverPanel";
}

void PanelManager::ChangePanelState(Panels panelName, bool state, float delay) {
  _ChangePanelState(FindPanel(panelName), state, delay);
}

void PanelManager::_ChangePanelState(platform::Ref<platform::GameObject> panel, bool state, float time) {
  // The panel is captured as a reference and resolved only when the routine fires, and an empty
  // one is skipped.
  platform::StartRoutine(this, time, [panel, state] {
    if (platform::GameObject* p = panel.Get()) p->SetActive(state);
  });
}

platform::GameObject* PanelManager::FindPanel(Panels panel) const {
  const std::string_view wanted = PanelName(panel);
  for (const auto& entry : panels) {
    platform::GameObject* p = entry.Get();
    if (p && p->name() == wanted) return p;
  }
  return nullptr;
}

}  // namespace game
