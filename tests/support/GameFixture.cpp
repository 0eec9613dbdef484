#include "tests/support/GameFixture.h"

#include "game/Game.h"
#include "platform/storage/PlayerPrefs.h"

namespace platform::testing {

GameFixture::GameFixture()
    : prefs_(PreferenceStore::OpenInMemory()), templates_(engine().registry(), Scene::Kind::Templates, "templates") {
  game::Register(engine().registry());
  PlayerPrefs::SetStore(&prefs_);
}

GameFixture::~GameFixture() { PlayerPrefs::SetStore(nullptr); }

}  // namespace platform::testing
