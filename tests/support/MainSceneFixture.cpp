/*
 * Runs the game's real main scene with haptics and analytics replaced by recorders that the
 * fixture owns. The constructor only loads assets; LoadMain or a first LoadSeededLevel must build
 * the scene before gm(), mc() or StartPlay is used, since these dereference the static instances.
 */
#include "tests/support/MainSceneFixture.h"

#include "game/ads/SessionTimer.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelGenerate.h"
#include "game/run/MainController.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/ui/Text.h"

namespace platform::testing {

MainSceneFixture::MainSceneFixture() {
  HapticsService::Set(&haptics);
  AnalyticsService::Set(&analytics);
  assets_ = &LoadGameAssets();
}

MainSceneFixture::~MainSceneFixture() {
  // These statics outlive the test; a manager left here could send the next test's LoadSeededLevel
  // down the replay path.
  game::GameManager::_instance.Reset();
  game::LevelGenerate::_lg.Reset();
  game::MainController::_mc.Reset();
  game::SessionTimer::_instance.Reset();
  HapticsService::Set(nullptr);
  AnalyticsService::Set(nullptr);
}

void MainSceneFixture::LoadMain() {
  EXPECT_TRUE(engine().LoadSceneNow("Main"));
  RunFrames(1);
}

void MainSceneFixture::LoadSeededLevel(int seed) {
  // Seeds before either path, so that the level about to load draws from this seed.
  Random::InitState(static_cast<std::uint64_t>(seed));
  if (!game::GameManager::Instance()) {
    LoadMain();
    return;
  }
  gm().Replay();
  RunFrames(2);
}

void MainSceneFixture::StartPlay() { gm().SetState(game::States::Play); }

bool MainSceneFixture::Shown(const std::string& path) { return GameObject::Find(path) != nullptr; }

std::string MainSceneFixture::TextOf(const std::string& path) {
  GameObject* object = GameObject::Find(path);
  const Text* text = object ? object->GetComponent<Text>() : nullptr;
  // A missing object, a missing label and a blank label all give "".
  return text ? text->text : std::string();
}

game::GameManager& MainSceneFixture::gm() { return *game::GameManager::Instance(); }
game::MainController& MainSceneFixture::mc() { return *game::MainController::Instance(); }

}  // namespace platform::testing
