#pragma once
// The engine fixture with the game's component types and an in-memory preference store;
// optionally the real assets of the game, loaded as the executable loads them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/AssetStore.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/support/EngineFixture.h"

namespace platform::testing {

/// Registers the engine's and the game's types; `prefs()` is an in-memory store installed
/// for PlayerPrefs.
class GameFixture : public EngineFixture {
 protected:
  GameFixture();
  ~GameFixture() override;

  PreferenceStore& prefs() { return prefs_; }
  /// A template store for objects built in code, outside the scene.
  Scene& templates() { return templates_; }
  /// Loads the game's assets/ (failing the test on a load error) and makes them the scene
  /// source and the Resources store.
  AssetStore& LoadGameAssets();
  /// Loads a fresh assets folder holding only `files` (path under assets/, text) with the
  /// game's types; the load's message with the folder left out ("scenes/Main.json: ..."),
  /// or empty when it loads.
  std::string LoadErrorOf(const std::vector<std::pair<std::string, std::string>>& files);
  /// Screen position (pixels) of the middle of the UI object at `path` ("Canvas/HomePanel/PlayBtn").
  Vec2 ScreenCenterOf(const std::string& path);
  /// A click: down this frame, up the next, at `at`.
  void Click(const Vec2& at);

 private:
  PreferenceStore prefs_;
  Scene templates_;
  std::unique_ptr<AssetStore> assets_;
};

}  // namespace platform::testing
