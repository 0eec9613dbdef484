/*
 * Moves between three phases, Playing, Paused and Countdown, and holds the engine, the sound and
 * the game's pointer still outside Playing. Pause stops all three; Resume only swaps the overlay
 * for the countdown, and Update calls EndPause to release them once the time has run out. Whether
 * the settings screen is up is not a phase: it can lie over Playing or Paused, and its closed
 * callback, SettingsClosed, decides what returns. Create builds everything once, and later calls
 * only show and hide panels.
 */
#include "platform/app/PauseMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/app/OverlayWidgets.h"
#include "platform/app/SettingsScreen.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/NoticeText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace platform {
namespace {

// Above every canvas of a game's scenes.
constexpr int kSortingOrder = 30000;
// The overlay's column, reference units; it shrinks to fit a short (landscape) screen.
constexpr Vec2 kColumn{960.0f, 1300.0f};

// Null when the scene has no engine, so callers test the result before use.
PointerInput* PointerOf(const Component& component) {
  Engine* engine = component.gameObject()->scene()->engine();
  return engine ? &PointerInput::Of(*engine) : nullptr;
}

void PauseEngine(const Component& component, bool paused) {
  if (Engine* engine = component.gameObject()->scene()->engine()) engine->SetPaused(paused);
}

}  // namespace

PauseMenu& PauseMenu::Create(Engine& engine, Options options) {
  using W = OverlayWidgets;
  GameObject* root = engine.scene().CreateGameObject("PauseMenu");
  engine.DontDestroyOnLoad(root);
  // The countdown runs in this object's Update while the engine is paused; without this the pause
  // would never end.
  engine.KeepRunningWhilePaused(root);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  auto* menu = root->AddComponent<PauseMenu>();
  // The argument is moved from here on, so the code below reads menu->options_ instead.
  menu->options_ = std::move(options);
  Transform* r = root->transform();

  // The overlay: a veil that takes every press, "Paused", the notices and three buttons.
  GameObject* pause = W::AddFill(r, "Paused");
  pause->AddComponent<Image>()->color = Rgba(0.02f, 0.03f, 0.08f, 0.62f);
  GameObject* column = W::AddBox(pause->transform(), "Column", Vec2(0.0f), kColumn);
  Transform* c = column->transform();
  W::AddLabel(c, "Title", "Paused", Vec2(0.0f, 470.0f), Vec2(900.0f, 200.0f), 140.0f, true);
  GameObject* notice = W::AddBox(c, "Notice", Vec2(0.0f, 290.0f), Vec2(940.0f, 110.0f));
  notice->AddComponent<NoticeText>()->fontSize = 38.0f;
  menu->resume_ = W::AddButton(c, "ResumeBtn", "Resume", Vec2(0.0f, 40.0f), Vec2(640.0f, 180.0f), OverlayButtonStyle::Primary);
  menu->settingsButton_ =
      W::AddButton(c, "SettingsBtn", "Settings", Vec2(0.0f, -180.0f), Vec2(560.0f, 130.0f), OverlayButtonStyle::Secondary);
  // Without Quit the reference stays empty and quitButton() returns null.
  if (menu->options_.canQuit) {
    menu->quit_ = W::AddButton(c, "QuitBtn", "Quit", Vec2(0.0f, -350.0f), Vec2(560.0f, 130.0f), OverlayButtonStyle::Secondary);
    menu->quit_->onClick.AddListener([] { Application::Quit(); });
  }
  menu->resume_->onClick.AddListener([menu] { menu->Resume(); });
  menu->settingsButton_->onClick.AddListener([menu] { menu->OpenSettings(); });
  menu->pausePanel_ = pause;
  menu->pauseColumn_ = column;

  // The countdown: a lighter veil (still taking every press) and one big numeral.
  GameObject* countdown = W::AddFill(r, "Countdown");
  countdown->AddComponent<Image>()->color = Rgba(0.02f, 0.03f, 0.08f, 0.3f);
  W::AddLabel(countdown->transform(), "Ready", "Get ready", Vec2(0.0f, 330.0f), Vec2(900.0f, 110.0f), 64.0f, true,
              TextAnchor::MiddleCenter, Rgba(1, 1, 1, 0.9f));
  menu->countdownText_ =
      W::AddLabel(countdown->transform(), "Number", "3", Vec2(0.0f, 0.0f), Vec2(600.0f, 520.0f), 400.0f, true);
  menu->countdownPanel_ = countdown;

  SettingsScreen::Options settings;
  settings.canQuit = menu->options_.canQuit;
  // Routed through ProgressReset so that a pause has ended before the program clears anything.
  if (menu->options_.resetProgress) settings.resetProgress = [menu] { menu->ProgressReset(); };
  settings.closed = [menu] { menu->SettingsClosed(); };
  menu->settings_ = &SettingsScreen::Build(*r, std::move(settings));

  pause->SetActive(false);
  countdown->SetActive(false);
  return *menu;
}

bool PauseMenu::settingsOpen() const {
  const SettingsScreen* screen = settings_.Get();
  return screen && screen->isOpen();
}

int PauseMenu::countdownNumber() const {
  if (phase_ != Phase::Countdown) return 0;
  // The small subtraction keeps a rounding error from showing a number too high at a boundary: 1.4
  // s left is 2 steps and gives 2, while 1.5 s is about 2.14 steps and gives 3. The clamp keeps 1
  // as the lowest number even at zero.
  return std::clamp(static_cast<int>(std::ceil(countdownLeft_ / kCountdownStepSeconds - 1e-4f)), 1, 3);
}

Button& PauseMenu::resumeButton() const { return *resume_.Get(); }
Button& PauseMenu::settingsButton() const { return *settingsButton_.Get(); }
Button* PauseMenu::quitButton() const { return quit_.Get(); }
SettingsScreen& PauseMenu::settings() const { return *settings_.Get(); }

PlayPlace PauseMenu::Where() const { return options_.where ? options_.where() : PlayPlace::Run; }

void PauseMenu::Show(GameObject* panel, bool shown) {
  if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

// The settings screen is asked first because it can be up in Playing or Paused. In Paused the
// switch would otherwise call Resume, which refuses while the screen is open, and the key would do
// nothing.
void PauseMenu::OnPauseKey() {
  if (settingsOpen()) {
    settings_->Close();
    return;
  }
  switch (phase_) {
    case Phase::Paused: Resume(); return;
    case Phase::Countdown: BackToOverlay(); return;
    case Phase::Playing:
      if (Where() == PlayPlace::Run) Pause();
      else if (Where() == PlayPlace::Home) OpenSettings();
      return;
  }
}

// Settings opened from the home screen leave the phase at Playing, hence the extra test; an
// existing pause stays as it is.
void PauseMenu::OnFocusLost() {
  if (phase_ == Phase::Countdown) {
    BackToOverlay();
  } else if (phase_ == Phase::Playing && !settingsOpen() && Where() == PlayPlace::Run) {
    Pause();
  }
}

void PauseMenu::Pause() {
  if (phase_ != Phase::Playing || settingsOpen()) return;
  phase_ = Phase::Paused;
  PauseEngine(*this, true);
  Audio::Get().SetPaused(true);
  if (PointerInput* pointer = PointerOf(*this)) pointer->SetHeldFromGame(true);
  // A pause is a moment when nothing is played: the store folds its log in then.
  PlayerPrefs::Checkpoint();
  Show(pausePanel_.Get(), true);
  FitToCanvas();
}

// Engine, sound and pointer need no call here, since the countdown never released them. The time
// left over is discarded, as Resume sets it anew.
void PauseMenu::BackToOverlay() {
  phase_ = Phase::Paused;
  Show(countdownPanel_.Get(), false);
  Show(pausePanel_.Get(), true);
}

void PauseMenu::Resume() {
  if (phase_ != Phase::Paused || settingsOpen()) return;
  phase_ = Phase::Countdown;
  countdownLeft_ = 3.0f * kCountdownStepSeconds;
  countdownStartFrame_ = Time::frameCount();
  // No number is 0, so the ShowNumber call below ticks for the 3 at once, even after an earlier
  // countdown was broken off at 3.
  tickedNumber_ = 0;
  Show(pausePanel_.Get(), false);
  Show(countdownPanel_.Get(), true);
  ShowNumber();
}

void PauseMenu::OpenSettings() {
  if (settingsOpen() || phase_ == Phase::Countdown) return;
  // Playing here means there is no pause, so the pointer must be held by this method; in Paused,
  // Pause already holds it. The flag tells SettingsClosed whether to give it back.
  settingsFromHome_ = phase_ == Phase::Playing;
  if (settingsFromHome_) {
    if (PointerInput* pointer = PointerOf(*this)) pointer->SetHeldFromGame(true);
  }
  Show(pausePanel_.Get(), false);
  settings_->Open();
}

void PauseMenu::SettingsClosed() {
  // The pause goes on beneath, so the pointer stays held and only the overlay returns.
  if (phase_ == Phase::Paused) {
    Show(pausePanel_.Get(), true);
    return;
  }
  if (settingsFromHome_) {
    settingsFromHome_ = false;
    if (PointerInput* pointer = PointerOf(*this)) pointer->SetHeldFromGame(false);
  }
}

void PauseMenu::ProgressReset() {
  // The game starts afresh: no pause, no countdown, the pointer its own again.
  EndPause();
  // EndPause returns early when the settings were opened without a pause, so the pointer is
  // released here as well. Clearing the flag leaves SettingsClosed nothing to undo when the screen
  // closes later.
  settingsFromHome_ = false;
  if (PointerInput* pointer = PointerOf(*this)) pointer->SetHeldFromGame(false);
  if (options_.resetProgress) options_.resetProgress();
}

void PauseMenu::EndPause() {
  // Read before the phase is overwritten: from Playing, the panels are hidden but engine, sound
  // and pointer are left alone.
  const bool wasStill = phase_ != Phase::Playing;
  phase_ = Phase::Playing;
  Show(pausePanel_.Get(), false);
  Show(countdownPanel_.Get(), false);
  if (!wasStill) return;
  PauseEngine(*this, false);
  Audio::Get().SetPaused(false);
  if (PointerInput* pointer = PointerOf(*this)) pointer->SetHeldFromGame(false);
}

void PauseMenu::FitToCanvas() {
  GameObject* column = pauseColumn_.Get();
  const Canvas* canvas = GetComponent<Canvas>();
  if (!column || !canvas) return;
  OverlayWidgets::FitColumn(*column, kColumn, canvas->size());
}

// A slow frame can skip numbers: a 1 s step from 2.1 s leaves 1.1 s, which shows 2, and one longer
// than 2.1 s ends the pause directly.
void PauseMenu::Update() {
  FitToCanvas();
  if (phase_ != Phase::Countdown) return;
  // The countdown counts from the frame after the one that asked for it.
  if (Time::frameCount() > countdownStartFrame_) countdownLeft_ -= Time::unscaledDeltaTime();
  if (countdownLeft_ <= 0.0f) {
    EndPause();
    return;
  }
  ShowNumber();
}

void PauseMenu::ShowNumber() {
  Text* text = countdownText_.Get();
  if (!text) return;
  const int number = countdownNumber();
  text->text = std::to_string(number);
  if (number != tickedNumber_) {
    // Each number ticks as it lands, the last one higher (the pause holds what plays, not
    // what starts).
    tickedNumber_ = number;
    Audio::Get().Play(Sound::Button, 0.8f, number == 1 ? 1.5f : 1.0f);
  }
  // Each number lands: it shrinks from a little larger and settles.
  const float into = 1.0f - (countdownLeft_ - static_cast<float>(number - 1) * kCountdownStepSeconds) / kCountdownStepSeconds;
  // The value into runs from 0 to 1 within each number. With 1.96 s left the number is 3 and into
  // is 0.2, so the scale is 1 + 0.35 * 0.25, about 1.09. From 0.4 on, 0.28 s in, it rests at 1.
  const float scale = 1.0f + 0.35f * std::pow(1.0f - std::clamp(into * 2.5f, 0.0f, 1.0f), 2.0f);
  text->transform()->SetLocalScale(Vec3(scale, scale, 1.0f));
  // Fades over the whole step, from opaque to 0.65, and starts opaque again with the next number.
  text->color.a = 1.0f - 0.35f * std::clamp(into, 0.0f, 1.0f);
}

}  // namespace platform
