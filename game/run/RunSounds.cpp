/*
 * Update compares the controller's coins and fever, the game state and the Perfect animation with
 * the values kept from the previous frame, and plays a sound where they changed. Button clicks
 * take another path: an observer added in OnEnable plays them directly and is removed in
 * OnDisable. The music is started in Start and ducked from Update.
 */
#include "game/run/RunSounds.h"

#include "game/flow/GameManager.h"
#include "game/flow/HUDPanelManager.h"
#include "game/run/MainController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Animator.h"
#include "platform/ui/EventSystem.h"

namespace game {

using platform::Audio;
using platform::Sound;

namespace {
// How loud each effect plays (0..1).
constexpr float kButtonVolume = 0.6f;
constexpr float kCoinVolume = 0.45f;
constexpr float kFeverVolume = 0.8f;
constexpr float kPerfectVolume = 0.8f;
constexpr float kResultVolume = 0.9f;
}  // namespace

void RunSounds::Describe(platform::Fields<RunSounds>& f) { f.Needs<MainController>(); }

void RunSounds::OnEnable() {
  platform::Scene* scene = gameObject()->scene();
  platform::Engine* engine = scene ? scene->engine() : nullptr;
  // An id of 0 means no observer is held, so a second enable cannot add another.
  if (!engine || clickObserver_ != 0) return;
  clickObserver_ = platform::EventSystem::Of(*engine).AddClickObserver(
      [](platform::Button&) { Audio::Get().Play(Sound::Button, kButtonVolume); });
}

void RunSounds::OnDisable() {
  platform::Scene* scene = gameObject()->scene();
  platform::Engine* engine = scene ? scene->engine() : nullptr;
  if (engine && clickObserver_ != 0) {
    if (platform::EventSystem* events = engine->GetSystem<platform::EventSystem>()) events->RemoveClickObserver(clickObserver_);
  }
  clickObserver_ = 0;
}

void RunSounds::Start() { Audio::Get().PlayMusic(); }

void RunSounds::Update() {
  Audio& audio = Audio::Get();
  const MainController* mc = GetComponent<MainController>();
  const GameManager* gm = GameManager::Instance();
  if (!mc) return;

  const int coins = mc->coin();
  const bool fever = mc->isFever;
  // Begins with last frame's state, so without a GameManager nothing counts as a change.
  States state = state_;
  if (gm) {
    for (const States s : {States::Waiting, States::Play, States::GameOver, States::Completed})
      if (gm->CheckState(s)) state = s;
  }
  const HUDPanelManager* hud = mc->hUDPanel.Get();
  const platform::Animator* perfect = hud ? hud->animPerfect.Get() : nullptr;
  const bool perfectPlaying = perfect && perfect->isActiveAndEnabled() && perfect->isPlaying() && perfect->IsInState("Perfect");
  // A time lower than last frame's, say 0.1 after 0.9, shows that the animation began again while
  // still playing.
  const float perfectTime = perfectPlaying ? perfect->stateTime() : 0.0f;

  // The first look only takes the counts (the stored coins arrive at the run's start).
  if (seen_) {
    // One chime however many coins were added since the last frame; a falling count is silent.
    if (coins > coins_) audio.Play(Sound::Coin, kCoinVolume);
    if (fever && !fever_) audio.Play(Sound::FeverStart, kFeverVolume);
    // Started, or started again from its beginning.
    if (perfectPlaying && (!perfectPlaying_ || perfectTime < perfectTime_)) audio.Play(Sound::Perfect, kPerfectVolume);
    if (state != state_ && state == States::Completed) audio.Play(Sound::LevelComplete, kResultVolume);
    if (state != state_ && state == States::GameOver) audio.Play(Sound::GameOver, kResultVolume);
  }
  audio.SetMusicDucked(fever);
  // The stored values change after the comparisons above; any earlier, no difference would be
  // found.
  seen_ = true;
  coins_ = coins;
  fever_ = fever;
  state_ = state;
  perfectPlaying_ = perfectPlaying;
  perfectTime_ = perfectTime;
}

}  // namespace game
