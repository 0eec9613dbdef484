/*
 * Adds the game's component types to the engine and points the static PlayerPrefs store at memory
 * owned by the fixture. Assets stay out until LoadGameAssets installs one store as both scene
 * source and Resources store. LoadErrorOf works apart from that, in a throwaway folder, and
 * ScreenCenterOf yields the pixel position that Click takes.
 */
#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "game/Game.h"
#include "platform/app/EngineTypes.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Ui.h"

namespace platform::testing {

GameFixture::GameFixture()
    : prefs_(PreferenceStore::OpenInMemory()), templates_(engine().registry(), Scene::Kind::Templates, "templates") {
  RegisterEngineTypes(engine().registry());
  game::Register(engine().registry());
  EventSystem::Of(engine());
  PlayerPrefs::SetStore(&prefs_);
}

GameFixture::~GameFixture() {
  // The members of this class are destroyed before the base's engine, so the borrowed pointers to
  // them must be dropped here.
  PlayerPrefs::SetStore(nullptr);
  Resources::SetStore(nullptr);
  engine().SetSceneSource(nullptr);
}

AssetStore& GameFixture::LoadGameAssets() {
  assets_ = std::make_unique<AssetStore>(engine().registry(), std::filesystem::path(TINTRAIL_SOURCE_DIR) / "assets");
  std::string error;
  EXPECT_TRUE(assets_->Load(error)) << error;
  engine().SetSceneSource(assets_.get());
  Resources::SetStore(assets_.get());
  return *assets_;
}

std::string GameFixture::LoadErrorOf(const std::vector<std::pair<std::string, std::string>>& files) {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter separates calls within
  // one: the second call in process 4100 uses "tintrail-game-4100-1".
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tintrail-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(folder);
  for (const auto& [relative, text] : files) {
    std::filesystem::create_directories((folder / relative).parent_path());
    std::ofstream(folder / relative, std::ios::binary) << text;
  }
  std::string error;
  {
    // The inner scope ends the store's life before its folder is removed.
    AssetStore store(engine().registry(), folder);
    if (store.Load(error)) error.clear();
  }
  std::filesystem::remove_all(folder);
  // Turns "/tmp/tintrail-game-4100-1/scenes/Main.json: ..." into "scenes/Main.json: ...", so tests
  // can compare messages without knowing the folder.
  const std::string prefix = folder.generic_string() + "/";
  return error.starts_with(prefix) ? error.substr(prefix.size()) : error;
}

Vec2 GameFixture::ScreenCenterOf(const std::string& path) {
  GameObject* object = GameObject::Find(path);
  EXPECT_NE(object, nullptr) << path << " is not shown";
  const UIRect* rect = object ? object->GetComponent<UIRect>() : nullptr;
  EXPECT_NE(rect, nullptr) << path << " has no UIRect";
  // EXPECT_NE does not stop the test, so a missing object still needs a value: the origin.
  return rect ? rect->screenRect().center() : Vec2(0.0f);
}

void GameFixture::Click(const Vec2& at) {
  PointerDown(at.x, at.y);
  RunFrames(1);
  PointerUp(at.x, at.y);
  RunFrames(1);
}

}  // namespace platform::testing
