#include "app/GameSession.h"

#include <cmath>
#include <memory>
#include <string>

#include "game/Game.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScoreManager.h"
#include "game/run/MainController.h"
#include "game/util/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/input/Screen.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRect.h"

namespace tintrail {
namespace {

using game::GameManager;
using game::States;
using platform::PlayerPrefs;

// Counts won and lost levels by watching the game state change.
struct Results {
  platform::Ref<GameManager> manager;
  States last = States::Waiting;
  int wins = 0;
  int losses = 0;

  void Observe() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (manager.Get() != gm) {
      manager = gm;
      last = States::Waiting;
    }
    for (States s : {States::Waiting, States::Play, States::GameOver, States::Completed}) {
      if (!gm->CheckState(s) || s == last) continue;
      if (s == States::GameOver) ++losses;
      if (s == States::Completed) ++wins;
      last = s;
    }
  }
};

// Plays like a hurried player: presses whatever button is shown, then holds the pointer
// and sweeps it left and right.
class AutoplayBot : public platform::PointerSource {
 public:
  explicit AutoplayBot(platform::Engine& engine) : engine_(engine) {}

  void Poll(int frame, std::vector<platform::PointerEvent>& out) override {
    using platform::PointerAction;
    if (releaseAt_ >= 0) {
      if (frame < releaseAt_) {
        if (sweeping_) {
          const float w = static_cast<float>(platform::Screen::width());
          position_.x = w * (0.5f + 0.35f * static_cast<float>(std::sin(frame * 0.05)));
          out.push_back({PointerAction::Move, position_});
        }
        return;
      }
      out.push_back({PointerAction::Up, position_});
      releaseAt_ = -1;
      sweeping_ = false;
      nextAt_ = frame + 20;
      return;
    }
    if (frame < nextAt_) return;
    if (platform::Button* button = VisibleButton()) {
      const auto rect = button->GetComponent<platform::UIRect>();
      position_ = rect ? rect->screenRect().center()
                       : platform::Vec2(platform::Screen::width() * 0.5f, platform::Screen::height() * 0.5f);
      out.push_back({PointerAction::Down, position_});
      releaseAt_ = frame + 2;
      return;
    }
    // No button: press and steer (the first press starts the run on the HUD).
    position_ = {platform::Screen::width() * 0.5f, platform::Screen::height() * 0.3f};
    out.push_back({PointerAction::Down, position_});
    sweeping_ = true;
    releaseAt_ = frame + 600;
  }

 private:
  platform::Button* VisibleButton() const {
    for (platform::Button* b : engine_.FindObjectsOfType<platform::Button>())
      if (b->isActiveAndEnabled() && b->interactable()) return b;
    return nullptr;
  }

  platform::Engine& engine_;
  platform::Vec2 position_{0.0f};
  int releaseAt_ = -1;
  int nextAt_ = 30;
  bool sweeping_ = false;
};

}  // namespace

platform::GameHooks MakeGameHooks() {
  auto results = std::make_shared<Results>();
  platform::GameHooks hooks;
  hooks.registerTypes = [](platform::Registry& registry) { game::Register(registry); };
  hooks.afterFrame = [results](platform::Engine&) {
    results->Observe();
    return results->wins + results->losses;
  };
  hooks.summaryFields = [results](platform::Engine&) {
    int score = PlayerPrefs::GetInt(game::keys::Score, 0);
    if (GameManager* gm = GameManager::Instance(); gm && gm->scoreManager) score = gm->scoreManager->GetScore();
    auto field = [](const char* name, int value) { return std::string("\"") + name + "\": " + std::to_string(value); };
    // The level of the scene's run: its number as the player saw it and its template.
    const game::MainController* mc = game::MainController::Instance();
    std::string played;
    for (char c : mc ? mc->templatePlayed() : std::string())
      if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) played += c;
    return std::vector<std::string>{field("runs", results->wins + results->losses),
                                    field("wins", results->wins),
                                    field("losses", results->losses),
                                    field("level", PlayerPrefs::GetInt(game::keys::Level, 1)),
                                    field("score", score),
                                    field("best", PlayerPrefs::GetInt(game::keys::BestScore, 0)),
                                    field("coins", PlayerPrefs::GetInt(game::keys::Coin, 0)),
                                    field("levelPlayed", mc ? mc->levelPlayed() : 0),
                                    "\"template\": \"" + played + "\""};
  };
  hooks.makeBot = [](platform::Engine& engine) -> std::unique_ptr<platform::PointerSource> {
    return std::make_unique<AutoplayBot>(engine);
  };
  return hooks;
}

}  // namespace tintrail
