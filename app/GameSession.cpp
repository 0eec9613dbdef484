/*
 * Builds the set of callbacks through which the platform's program loop registers the game's
 * types, reads its results and progress, resets it and gets its pointer bot. One ResultCounter is
 * shared by three of the hooks: the started hook attaches it, and the per-frame and summary hooks
 * then only read its counts. The rest of the game's state is looked up again at each call and not
 * kept between calls.
 */
#include "app/GameSession.h"

#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/ResultCounter.h"
#include "game/Game.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/ResetProgress.h"
#include "game/flow/ScoreManager.h"
#include "game/run/MainController.h"
#include "game/util/PrefKeys.h"
#include "platform/app/StateHash.h"
#include "platform/core/Engine.h"
#include "platform/storage/PlayerPrefs.h"

namespace tintrail {

using game::GameManager;
using platform::PlayerPrefs;

platform::GameHooks MakeGameHooks() {
  // Results are counted when the game reports them (the "level_finish" of a result screen).
  auto results = std::make_shared<ResultCounter>();
  // The lambdas hold the counter by shared_ptr, so it outlives this function for as long as a copy
  // of those hooks exists.
  platform::GameHooks hooks;
  hooks.registerTypes = [](platform::Registry& registry) { game::Register(registry); };
  hooks.started = [results](platform::Engine&) { results->Attach(); };
  hooks.afterFrame = [results](platform::Engine&) { return results->results(); };
  hooks.summaryFields = [results](platform::Engine&) {
    int score = PlayerPrefs::GetInt(game::keys::Score, 0);
    // The live score wins over the saved one, which serves only while there is no manager or score
    // manager.
    if (GameManager* gm = GameManager::Instance(); gm && gm->scoreManager) score = gm->scoreManager->GetScore();
    auto field = [](const char* name, int value) { return std::string("\"") + name + "\": " + std::to_string(value); };
    // The level of the scene's run: its number as the player saw it and its template.
    const game::MainController* mc = game::MainController::Instance();
    // The name goes between quotes unescaped below, so quotes, backslashes and control bytes are
    // dropped: a"b\c becomes abc. Without the unsigned cast, bytes from 0x80 up could read as
    // negative and be lost too.
    std::string played;
    for (char c : mc ? mc->templatePlayed() : std::string())
      if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) played += c;
    // Each entry is a finished JSON member: two wins and one loss give "runs": 3.
    return std::vector<std::string>{field("runs", results->results()),
                                    field("wins", results->wins()),
                                    field("losses", results->losses()),
                                    field("level", PlayerPrefs::GetInt(game::keys::Level, 1)),
                                    field("score", score),
                                    field("best", PlayerPrefs::GetInt(game::keys::BestScore, 0)),
                                    field("coins", PlayerPrefs::GetInt(game::keys::Coin, 0)),
                                    field("levelPlayed", mc ? mc->levelPlayed() : 0),
                                    "\"template\": \"" + played + "\""};
  };
  // The progress a run leaves for the next, in a fixed order.
  hooks.hashProgress = [](platform::StateHash& hash) {
    namespace k = game::keys;
    // A key that was never written hashes like one holding its default, which is 1 for the level.
    hash.AddInt(k::Score, PlayerPrefs::GetInt(k::Score, 0));
    hash.AddInt(k::Coin, PlayerPrefs::GetInt(k::Coin, 0));
    hash.AddInt(k::BestScore, PlayerPrefs::GetInt(k::BestScore, 0));
    hash.AddInt(k::Level, PlayerPrefs::GetInt(k::Level, 1));
    hash.AddInt(k::LevelUp, PlayerPrefs::GetInt(k::LevelUp, 0));
    hash.AddText(k::LevelID, PlayerPrefs::GetString(k::LevelID, ""));
    hash.AddText(k::LevelType, PlayerPrefs::GetString(k::LevelType, ""));
    hash.AddInt(k::SelectIndex, PlayerPrefs::GetInt(k::SelectIndex, 0));
    hash.AddInt(k::Mixer, PlayerPrefs::GetInt(k::Mixer, 0));
  };
  // A run is being played while its HUD is up; the home screen's Esc opens the settings.
  hooks.where = [](platform::Engine&) {
    GameManager* gm = GameManager::Instance();
    const game::PanelManager* panels = gm ? gm->panelManager.Get() : nullptr;
    const auto shown = [panels](game::Panels panel) {
      // A missing manager or panel counts as not shown.
      const platform::GameObject* object = panels ? panels->FindPanel(panel) : nullptr;
      return object && object->activeInHierarchy();
    };
    // The HUD is tested first, so Run wins when both panels are active.
    if (shown(game::Panels::HUDPanel)) return platform::PlayPlace::Run;
    if (shown(game::Panels::HomePanel)) return platform::PlayPlace::Home;
    return platform::PlayPlace::Elsewhere;
  };
  hooks.resetProgress = [] { game::ResetProgress(); };
  // The caller owns the bot, which keeps a reference to the engine and so must not outlive it.
  hooks.makeBot = [](platform::Engine& engine) -> std::unique_ptr<platform::PointerSource> {
    return std::make_unique<AutoplayBot>(engine);
  };
  return hooks;
}

}  // namespace tintrail
