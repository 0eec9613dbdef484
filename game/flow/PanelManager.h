#pragma once
// Shows and hides the four full-screen panels, always through a timed routine.

#include <string>
#include <vector>

#include "game/flow/Panels.h"
#include "platform/core/Component.h"

namespace game {

/// Every panel change names the panel, the wanted state and a delay; a routine on this
/// component applies it after the delay (on a later resumption even with delay 0), never
/// within the call. A scene reload drops changes still waiting.
class PanelManager : public platform::Component {
 public:
  /// The panels, named "HomePanel", "HUDPanel", "LevelCompletePanel", "GameOverPanel" (at
  /// most four; a data file naming an empty entry or another name does not load).
  std::vector<platform::Ref<platform::GameObject>> panels;

  /// Looks the panel up now, then starts the routine that sets it active (`state` true) or
  /// inactive after `delay` seconds; returns at once.
  void ChangePanelState(Panels panelName, bool state, float delay);
  /// The first entry of `panels` whose name equals the panel's name exactly; null if none.
  platform::GameObject* FindPanel(Panels panel) const;

  static void Describe(platform::Fields<PanelManager>& f);
  /// Empty when `panel` is an object named after one of the four panels, else the reason.
  static std::string IsPanel(const platform::Ref<platform::GameObject>& panel);

 private:
  /// The routine: waits `time` seconds, then applies `state` to `panel` (nothing for an
  /// empty panel).
  void _ChangePanelState(platform::Ref<platform::GameObject> panel, bool state, float time);
};

}  // namespace game
