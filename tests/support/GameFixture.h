#pragma once
// The engine fixture with the game's component types and an in-memory preference store.

#include "platform/storage/PreferenceStore.h"
#include "tests/support/EngineFixture.h"

namespace platform::testing {

/// Registers the game's types; `prefs()` is an in-memory store installed for PlayerPrefs.
class GameFixture : public EngineFixture {
 protected:
  GameFixture();
  ~GameFixture() override;

  PreferenceStore& prefs() { return prefs_; }
  /// A template store for objects built in code, outside the scene.
  Scene& templates() { return templates_; }

 private:
  PreferenceStore prefs_;
  Scene templates_;
};

}  // namespace platform::testing
