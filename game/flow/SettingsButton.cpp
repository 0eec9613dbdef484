/*
 * Registers the gear's click as a named action and forwards it to the application, keeping no
 * state.
 */
#include "game/flow/SettingsButton.h"

#include "platform/time/Application.h"

namespace game {

void SettingsButton::Describe(platform::Fields<SettingsButton>& f) {
  f.Action("OnClickSettings", &SettingsButton::OnClickSettings);
}

void SettingsButton::OnClickSettings() { platform::Application::OpenSettings(); }

}  // namespace game
