#pragma once
// The home screen's gear: opens the program's settings screen.

#include "platform/core/Component.h"

namespace game {

/// Carries the action of the home screen's gear button (`OnClickSettings`), which asks the
/// program for its settings screen (`Application::OpenSettings`).
class SettingsButton final : public platform::Component {
 public:
  /// The gear was clicked.
  void OnClickSettings();

  static void Describe(platform::Fields<SettingsButton>& f);
};

}  // namespace game
