/*
 * Builds the settings screen as a tree of interface objects and keeps it in step with one
 * PlayerSettings copy. Build makes the tree once, hidden, and records each row as a pointer to a
 * settings member plus references to its widgets, so the later code handles rows without knowing
 * which setting they hold. A switch press goes through Toggle, which saves and then calls Changed
 * to apply, redraw and notify. A volume drag is followed in Update, which calls Changed at each
 * new percentage and saves when the drag ends. Open reloads the settings from the store before it
 * shows them.
 */
#include "platform/app/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/app/OverlayWidgets.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/time/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace platform {
namespace {

// The column every row sits in, reference units; it shrinks to fit shorter screens.
constexpr Vec2 kColumn{960.0f, 1760.0f};
constexpr float kRowHeight = 128.0f;
// Eight rows of 128 run from here down to -296. With both offered, the reset button follows at
// -464 and the quit button at -600, while Done stands fixed at -770 with its top edge at -685. One
// more row would push the quit button to -728, into Done.
constexpr float kFirstRowY = 600.0f;
constexpr Vec2 kSwitchSize{150.0f, 84.0f};
// Leaves 8 units of the 84 unit high pill free above and below the knob.
constexpr float kKnob = 68.0f;
constexpr float kBarWidth = 520.0f;
constexpr float kBarX = 180.0f;  // centre of a volume bar
// A press this far above or below a bar still takes it (a finger is wider than the bar).
constexpr float kBarReach = 44.0f;

const Rgba kBackground{0.07f, 0.09f, 0.14f, 0.96f};
const Rgba kSwitchOff{1.0f, 1.0f, 1.0f, 0.22f};
const Rgba kTrack{1.0f, 1.0f, 1.0f, 0.22f};

struct SwitchEntry {
  SettingsScreen::Switch id;
  const char* label;
  // A pointer to a member: settings.*value reads or writes the setting of this row in whichever
  // PlayerSettings object it is applied to.
  bool PlayerSettings::*value;
};

struct VolumeEntry {
  SettingsScreen::Volume id;
  int PlayerSettings::*value;
  bool PlayerSettings::*on;
};

std::string VolumeText(int percent) { return "Volume " + std::to_string(percent) + "%"; }

// Places a rect by fractions of its parent's width: equal ends pin it to a point, different ends
// stretch it between them. The vertical anchors stay as they are.
void SetHorizontal(UIRect& rect, float from, float to) {
  rect.anchorMin.x = from;
  rect.anchorMax.x = to;
}

}  // namespace

SettingsScreen& SettingsScreen::Build(Transform& canvas, Options options) {
  using W = OverlayWidgets;
  GameObject* root = W::AddFill(&canvas, "Settings");
  root->AddComponent<Image>()->color = kBackground;  // takes the pointer: nothing beneath gets it
  auto* screen = root->AddComponent<SettingsScreen>();
  // The parameter is moved from here, so the code below has to ask screen->options_ whether a
  // button is offered.
  screen->options_ = std::move(options);
  GameObject* column = W::AddBox(root->transform(), "Column", Vec2(0.0f), kColumn);
  screen->column_ = column;
  Transform* c = column->transform();
  W::AddLabel(c, "Title", "Settings", Vec2(0.0f, 780.0f), Vec2(900.0f, 140.0f), 96.0f, true);

  // The rows, top down: a switch, and under the two sound switches their volume.
  const SwitchEntry switches[] = {
      {Switch::Effects, "Sound effects", &PlayerSettings::effects},
      {Switch::Music, "Music", &PlayerSettings::music},
      {Switch::Haptics, "Vibration", &PlayerSettings::haptics},
      {Switch::FrameRate, "Show frame rate", &PlayerSettings::showFrameRate},
      {Switch::Analytics, "Analytics", &PlayerSettings::analytics},
      {Switch::PersonalisedAds, "Personalised ads", &PlayerSettings::personalisedAds},
  };
  float y = kFirstRowY;
  for (const SwitchEntry& entry : switches) {
    GameObject* row = W::AddBox(c, entry.label, Vec2(0.0f, y), Vec2(kColumn.x - 80.0f, kRowHeight));
    W::AddLabel(row->transform(), "Label", entry.label, Vec2(-110.0f, 0.0f), Vec2(660.0f, kRowHeight), 52.0f, false,
                TextAnchor::MiddleLeft);
    GameObject* toggle = W::AddBox(row->transform(), "Switch", Vec2(360.0f, 0.0f), kSwitchSize);
    // A corner radius of half the height, 42, makes the track a pill.
    Image* track = W::AddRounded(*toggle, kSwitchOff, kSwitchSize.y * 0.5f);
    auto* button = toggle->AddComponent<Button>();
    button->pressedColor = Rgba(0.85f, 0.85f, 0.85f, 1.0f);
    GameObject* knob = W::AddBox(toggle->transform(), "Knob", Vec2(0.0f), Vec2(kKnob));
    auto* knobImage = knob->AddComponent<Image>();
    knobImage->shape = Image::Shape::Circle;
    // The knob lets the pointer through, so a press on it reaches the switch's button beneath.
    knobImage->raycastTarget = false;
    auto* knobRect = knob->GetComponent<UIRect>();
    // Set once here, because Refresh moves this knob along the horizontal anchors alone.
    knobRect->anchorMin.y = knobRect->anchorMax.y = 0.5f;
    // Copied for the listener, which outlives this loop and the local table that entry refers to.
    const Switch id = entry.id;
    button->onClick.AddListener([screen, id] { screen->Toggle(id); });
    screen->switches_.push_back({entry.id, entry.value, Ref<Button>(button), Ref<Image>(track), Ref<UIRect>(knobRect)});
    y -= kRowHeight;

    if (entry.id != Switch::Effects && entry.id != Switch::Music) continue;
    // Carries the on/off member of the same sound along with its volume, so that Refresh can dim
    // the bar while that sound is off.
    const VolumeEntry volume = entry.id == Switch::Effects
                                  ? VolumeEntry{Volume::Effects, &PlayerSettings::effectsVolume, &PlayerSettings::effects}
                                  : VolumeEntry{Volume::Music, &PlayerSettings::musicVolume, &PlayerSettings::music};
    GameObject* line = W::AddBox(c, entry.id == Switch::Effects ? "Effects volume" : "Music volume", Vec2(0.0f, y),
                                 Vec2(kColumn.x - 80.0f, kRowHeight));
    Text* label = W::AddLabel(line->transform(), "Label", VolumeText(100), Vec2(-250.0f, 0.0f), Vec2(360.0f, kRowHeight),
                              40.0f, false, TextAnchor::MiddleLeft, Rgba(1, 1, 1, 0.8f));
    GameObject* bar = W::AddBox(line->transform(), "Bar", Vec2(kBarX, 0.0f), Vec2(kBarWidth, 16.0f));
    // The parts of the bar take no pointer events: Update compares the pointer with the bar's rect
    // itself.
    W::AddRounded(*bar, kTrack, 8.0f)->raycastTarget = false;
    GameObject* fill = W::AddFill(bar->transform(), "Fill");
    W::AddRounded(*fill, W::kOrange, 8.0f)->raycastTarget = false;
    GameObject* handle = W::AddBox(bar->transform(), "Knob", Vec2(0.0f), Vec2(56.0f));
    auto* handleImage = handle->AddComponent<Image>();
    handleImage->shape = Image::Shape::Circle;
    handleImage->raycastTarget = false;
    auto* handleRect = handle->GetComponent<UIRect>();
    screen->volumes_.push_back({volume.id, volume.value, volume.on, Ref<UIRect>(bar->GetComponent<UIRect>()),
                                Ref<UIRect>(fill->GetComponent<UIRect>()), Ref<UIRect>(handleRect), Ref<Text>(label)});
    y -= kRowHeight;
  }

  // The buttons under the rows.
  y -= 40.0f;
  // y moves on only if this button is made, so without it the quit button takes its place at -464.
  if (screen->options_.resetProgress) {
    Button* reset = W::AddButton(c, "ResetBtn", "Reset progress", Vec2(0.0f, y), Vec2(600.0f, 112.0f),
                                 OverlayButtonStyle::Secondary);
    reset->GetComponentInChildren<Text>()->color = Rgba(1.0f, 0.55f, 0.58f, 1.0f);
    // Shows the confirmation and nothing more; the progress is cleared from the listener of the
    // card's own Reset button.
    reset->onClick.AddListener([screen] {
      if (GameObject* confirm = screen->confirm_.Get()) confirm->SetActive(true);
    });
    screen->reset_ = reset;
    y -= 136.0f;
  }
  if (screen->options_.canQuit) {
    Button* quit =
        W::AddButton(c, "QuitBtn", "Quit game", Vec2(0.0f, y), Vec2(600.0f, 112.0f), OverlayButtonStyle::Secondary);
    quit->onClick.AddListener([] { Application::Quit(); });
    screen->quit_ = quit;
  }
  Button* done = W::AddButton(c, "DoneBtn", "Done", Vec2(0.0f, -770.0f), Vec2(640.0f, 170.0f), OverlayButtonStyle::Primary);
  done->onClick.AddListener([screen] { screen->Close(); });
  screen->done_ = done;

  // "Reset progress?": a card over the screen that asks once more.
  GameObject* confirm = W::AddFill(root->transform(), "ConfirmReset");
  confirm->AddComponent<Image>()->color = Rgba(0.0f, 0.0f, 0.0f, 0.6f);
  GameObject* card = W::AddBox(confirm->transform(), "Card", Vec2(0.0f), Vec2(860.0f, 660.0f));
  W::AddRounded(*card, Rgba(0.14f, 0.16f, 0.24f, 1.0f), 48.0f);
  Transform* k = card->transform();
  W::AddLabel(k, "Title", "Reset progress?", Vec2(0.0f, 220.0f), Vec2(780.0f, 110.0f), 68.0f, true);
  Text* body = W::AddLabel(k, "Body",
                           "Your level, score, best score and coins go back to a first start. Your settings stay.",
                           Vec2(0.0f, 60.0f), Vec2(740.0f, 190.0f), 42.0f, false, TextAnchor::MiddleCenter,
                           Rgba(1, 1, 1, 0.85f));
  body->wrap = true;
  Button* yes = W::AddButton(k, "ResetBtn", "Reset", Vec2(-190.0f, -200.0f), Vec2(340.0f, 130.0f), OverlayButtonStyle::Danger);
  Button* no = W::AddButton(k, "CancelBtn", "Cancel", Vec2(190.0f, -200.0f), Vec2(340.0f, 130.0f),
                            OverlayButtonStyle::Secondary);
  yes->onClick.AddListener([screen] {
    if (GameObject* asking = screen->confirm_.Get()) asking->SetActive(false);
    // Copied out before Close, which runs the program's closed callback. The call below then needs
    // nothing from the screen, and the reset runs after the screen is hidden and closed has
    // returned.
    const std::function<void()> reset = screen->options_.resetProgress;
    screen->Close();
    if (reset) reset();
  });
  no->onClick.AddListener([screen] {
    if (GameObject* asking = screen->confirm_.Get()) asking->SetActive(false);
  });
  screen->confirm_ = confirm;
  screen->confirmReset_ = yes;
  screen->cancelReset_ = no;
  confirm->SetActive(false);

  // Gives the widgets real values in place of the ones they were built with, such as the label's
  // 100%.
  screen->settings_ = PlayerSettings::Load();
  screen->Refresh();
  root->SetActive(false);
  return *screen;
}

void SettingsScreen::Open() {
  // Read afresh, so that changes made to the store while the screen was hidden are shown and not
  // overwritten by the next save.
  settings_ = PlayerSettings::Load();
  dragging_ = -1;
  // Close does not hide the card itself. If the screen was closed while the card was up, the card
  // would otherwise come back with it.
  if (GameObject* confirm = confirm_.Get()) confirm->SetActive(false);
  gameObject()->SetActive(true);
  Refresh();
  // Fits the column now, without waiting for the next Update.
  FitColumn();
}

void SettingsScreen::Close() {
  // A second call does nothing, so closed is called once for each time the screen is closed.
  if (!isOpen()) return;
  // A drag saves when it is released; one cut short by closing is saved here instead.
  if (dragging_ >= 0) settings_.Save();
  dragging_ = -1;
  gameObject()->SetActive(false);
  if (options_.closed) options_.closed();
}

// Also false while an object above the screen is inactive, even if the screen's own flag is on.
bool SettingsScreen::isOpen() const { return gameObject()->activeInHierarchy(); }

bool SettingsScreen::isConfirmingReset() const {
  const GameObject* confirm = confirm_.Get();
  return confirm && confirm->activeInHierarchy();
}

// Build adds a row for each Switch value, so the search finds its row; the last line needs
// switches_ not to be empty.
Button& SettingsScreen::SwitchButton(Switch row) const {
  for (const SwitchRow& s : switches_)
    if (s.id == row) return *s.button.Get();
  return *switches_.front().button.Get();
}

UIRect& SettingsScreen::VolumeBar(Volume row) const {
  for (const VolumeRow& v : volumes_)
    if (v.id == row) return *v.bar.Get();
  return *volumes_.front().bar.Get();
}

// Flips the setting through the row's member pointer. The save comes before Changed, so the
// changed callback runs with the new value already stored.
void SettingsScreen::Toggle(Switch row) {
  for (const SwitchRow& s : switches_)
    if (s.id == row) settings_.*s.value = !(settings_.*s.value);
  settings_.Save();
  Changed();
}

// Does not save: Toggle does so beforehand and a drag at its end, which keeps a drag across many
// percentages to one save.
void SettingsScreen::Changed() {
  settings_.Apply();
  Refresh();
  if (options_.changed) options_.changed(settings_);
}

// Writes the widgets from settings_ and reads nothing back from them, so it can be called again at
// any time.
void SettingsScreen::Refresh() {
  for (const SwitchRow& s : switches_) {
    const bool on = settings_.*s.value;
    if (Image* track = s.track.Get()) track->color = on ? OverlayWidgets::kOrange : kSwitchOff;
    if (UIRect* knob = s.knob.Get()) {
      // The knob's centre sits a margin in from the end of the pill it points to.
      const float x = on ? 1.0f - (kSwitchSize.y * 0.5f) / kSwitchSize.x : (kSwitchSize.y * 0.5f) / kSwitchSize.x;
      SetHorizontal(*knob, x, x);
      knob->anchoredPosition = Vec2(0.0f);
    }
  }
  for (const VolumeRow& v : volumes_) {
    // Clamps what is shown and leaves the setting as it is: a stored 130 shows as 100% until a
    // drag changes it.
    const int percent = std::clamp(settings_.*v.value, 0, 100);
    const float t = static_cast<float>(percent) / 100.0f;
    if (UIRect* fill = v.fill.Get()) {
      // At 40% the fill spans 0 to 0.4 of the bar and the knob is pinned at 0.4.
      SetHorizontal(*fill, 0.0f, t);
      fill->anchorMin.y = 0.0f;
      fill->anchorMax.y = 1.0f;
    }
    if (UIRect* knob = v.knob.Get()) {
      SetHorizontal(*knob, t, t);
      knob->anchorMin.y = knob->anchorMax.y = 0.5f;
    }
    if (Text* label = v.label.Get()) label->text = VolumeText(percent);
    // A bus that is off shows its volume dimmed; the bar still takes a press.
    const float alpha = settings_.*v.on ? 1.0f : 0.4f;
    for (const UIRect* part : {v.fill.Get(), v.knob.Get()})
      if (Image* image = part ? part->GetComponent<Image>() : nullptr) image->color.a = alpha;
    // The label is drawn at 0.8 opacity even when the sound is on, so an off sound gives 0.8 * 0.4
    // = 0.32.
    if (Text* label = v.label.Get()) label->color.a = 0.8f * alpha;
  }
}

void SettingsScreen::FitColumn() {
  GameObject* column = column_.Get();
  const Canvas* canvas = Canvas::RootOf(*gameObject());
  if (!column || !canvas) return;
  OverlayWidgets::FitColumn(*column, kColumn, canvas->size());
}

void SettingsScreen::Update() {
  // Repeated each frame, so the column follows a canvas that changes size while the screen is
  // open.
  FitColumn();
  Engine* engine = gameObject()->scene()->engine();
  const PointerInput* pointer = engine ? engine->GetSystem<PointerInput>() : nullptr;
  // While the confirmation is up the bars beneath it do not react, so a press on the card cannot
  // change a volume.
  if (!pointer || isConfirmingReset()) return;
  const Vec2 at = pointer->interfacePosition();
  if (pointer->interfaceDown()) {
    dragging_ = -1;
    for (std::size_t i = 0; i < volumes_.size(); ++i) {
      const UIRect* bar = volumes_[i].bar.Get();
      if (!bar) continue;
      LayoutRect reach = bar->screenRect();
      // The bar is built 16 units high, so its height on screen divided by 16 is the current
      // scale. At 8 pixels the scale is 0.5, which gives a margin of 22 pixels above and below and
      // 11 at the sides. The 16 must match the height used in Build.
      const float margin = kBarReach * (reach.height() / 16.0f);
      reach.min.y -= margin;
      reach.max.y += margin;
      reach.min.x -= margin * 0.5f;
      reach.max.x += margin * 0.5f;
      // The two bars lie 256 units apart and each reaches 52 from its centre, so a press can match
      // at most one.
      if (reach.Contains(at)) dragging_ = static_cast<int>(i);
    }
  }
  // A press that has just taken a bar goes on from here in the same frame, so a single tap sets
  // the volume.
  if (dragging_ < 0) return;
  VolumeRow& row = volumes_[static_cast<std::size_t>(dragging_)];
  if (const UIRect* bar = row.bar.Get()) {
    const LayoutRect rect = bar->screenRect();
    // With a bar 260 pixels wide starting at 100, a pointer at 178 gives 78 / 260 = 0.3, or 30%.
    // Past either end it stays at 0 or 100%, and a bar without width gives 0 instead of a division
    // by zero.
    const float t = rect.width() > 0.0f ? std::clamp((at.x - rect.min.x) / rect.width(), 0.0f, 1.0f) : 0.0f;
    const int percent = static_cast<int>(std::lround(t * 100.0f));
    // Holding still, or moving by less than a percent step, does not apply and notify again.
    if (percent != settings_.*row.value) {
      settings_.*row.value = percent;
      Changed();
    }
  }
  // Checks the held state as well as the release, so a drag also ends if the release itself was
  // not seen here.
  if (pointer->interfaceUp() || !pointer->interfaceHeld()) {
    dragging_ = -1;
    settings_.Save();
  }
}

}  // namespace platform
