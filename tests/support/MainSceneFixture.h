#pragma once
// The game's main scene from the real assets, with recording haptics and analytics, for
// tests of a whole run: start, counters, results and the screens.

#include <string>

#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "tests/support/GameFixture.h"

namespace game {
class GameManager;
class MainController;
}  // namespace game

namespace platform::testing {

/// `LoadMain()` builds "Main" from assets/ and runs its first frame, so the run is prepared.
/// Haptic pulses and analytics events are recorded; the singletons are cleared afterwards.
class MainSceneFixture : public GameFixture {
 protected:
  MainSceneFixture();
  ~MainSceneFixture() override;

  /// Loads the main scene (with what the store holds now) and runs one frame.
  void LoadMain();
  /// The level of a run seeded with `seed`: the first call loads the main scene, later ones
  /// replay it (a new scene load, as the replay button does) and run its first frames.
  void LoadSeededLevel(int seed);
  /// Puts the run in `Play` as the HUD's first press would.
  void StartPlay();
  /// True when the object at `path` is active in the scene.
  static bool Shown(const std::string& path);
  /// The text of the label at `path` ("" when it is not found).
  static std::string TextOf(const std::string& path);

  /// The game's assets, loaded once for the test.
  AssetStore& assets() { return *assets_; }
  game::GameManager& gm();
  game::MainController& mc();

  OfflineHaptics haptics;
  OfflineAnalytics analytics;

 private:
  AssetStore* assets_ = nullptr;
};

}  // namespace platform::testing
