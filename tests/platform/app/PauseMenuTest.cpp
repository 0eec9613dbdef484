// The engine's pause: the game stands exactly as it was, nothing beneath the overlay takes
// the pointer, edges made during the pause are dropped, the countdown hands the game back
// where it stopped with a fresh press for a held pointer; Esc, focus and the settings.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/PauseMenu.h"
#include "platform/app/SettingsScreen.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingAudioSink.h"

namespace platform {
namespace {

// Stands in for the game: runs ahead in every fixed step, turns a little every frame (a
// motion made per frame, not timed), and notes what its Update and FixedUpdate see of the
// pointer.
class Player : public Component {
 public:
  struct Edge {
    int frame;
    bool down;
    Vec2 at;
  };
  void FixedUpdate() override {
    ++steps;
    transform()->SetLocalPosition(transform()->localPosition() + Vec3(0, 0, 1));
    if (Input::GetMouseButtonDown(0)) ++fixedDowns;
    if (Input::GetMouseButtonUp(0)) ++fixedUps;
  }
  void Update() override {
    ++updates;
    transform()->Rotate(Vec3(0, 3, 0));
    if (Input::GetMouseButton(0)) ++heldFrames;
    if (Input::GetMouseButtonDown(0)) edges.push_back({Time::frameCount(), true, Input::mousePosition()});
    if (Input::GetMouseButtonUp(0)) edges.push_back({Time::frameCount(), false, Input::mousePosition()});
  }
  int steps = 0;
  int updates = 0;
  int heldFrames = 0;
  int fixedDowns = 0;
  int fixedUps = 0;
  std::vector<Edge> edges;
};

// What a frozen game must keep.
struct Snapshot {
  Vec3 position;
  Quat rotation;
  int steps, updates;
  double time;
  int fired;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class PauseMenuTest : public testing::EngineFixture {
 protected:
  PauseMenuTest() {
    Screen::SetSize(540, 960);
    Audio::Get().Reset();
    PlayerPrefs::SetStore(&store);
    RegisterUi(engine().registry());
    player = Create("Player")->AddComponent<Player>();
    PauseMenu::Options options;
    options.where = [this] { return place; };
    options.resetProgress = [this] { ++resets; };
    menu = &PauseMenu::Create(engine(), std::move(options));
    RunFrames(1);
  }
  ~PauseMenuTest() override {
    PlayerPrefs::SetStore(nullptr);
    Audio::Get().Reset();
  }

  Snapshot Take() {
    return {player->transform()->position(), player->transform()->rotation(), player->steps, player->updates,
            engine().clock().time, fired};
  }
  Vec2 CentreOf(const Button& button) { return button.GetComponent<UIRect>()->screenRect().center(); }
  void Click(const Vec2& at) {
    PointerDown(at.x, at.y);
    RunFrames(1);
    PointerUp(at.x, at.y);
    RunFrames(1);
  }
  // Runs frames until the countdown is over (at most four seconds); the frames it took.
  int RunCountdown() {
    int frames = 0;
    while (menu->phase() == PauseMenu::Phase::Countdown && frames < 240) {
      RunFrames(1);
      ++frames;
    }
    return frames;
  }
  // The player's steps and updates after `frames` frames of an engine never paused.
  static std::pair<int, int> Uninterrupted(int frames) {
    Engine other;
    Player* p = other.scene().CreateGameObject("Player")->AddComponent<Player>();
    for (int i = 0; i < frames; ++i) other.RunFrame(kFrame);
    return {p->steps, p->updates};
  }

  PreferenceStore store = PreferenceStore::OpenInMemory();
  PlayPlace place = PlayPlace::Run;
  int resets = 0;
  int fired = 0;
  Player* player = nullptr;
  PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, APauseFreezesTheGameExactlyAndTheCountdownResumesWhereItStopped) {
  testing::RecordingAudioSink sounds;
  Scheduler::Of(engine()).Invoke(*player, "Timer", 0.6f, [this] { ++fired; });
  RunFrames(29);  // 30 frames run, the timer half way
  const Snapshot before = Take();
  menu->OnPauseKey();
  EXPECT_EQ(menu->phase(), PauseMenu::Phase::Paused);
  EXPECT_TRUE(engine().paused());
  EXPECT_TRUE(Audio::Get().paused());
  const double realBefore = engine().clock().unscaledTime;
  RunFrames(90);
  EXPECT_EQ(Take(), before) << "no step, no update, no time, no timer, not even a motion made per frame";
  EXPECT_GT(engine().clock().unscaledTime, realBefore + 1.4) << "the real clock goes on";

  Click(CentreOf(menu->resumeButton()));
  ASSERT_EQ(menu->phase(), PauseMenu::Phase::Countdown);
  std::vector<int> numbers;
  int frames = 0;
  while (menu->phase() == PauseMenu::Phase::Countdown && frames < 240) {
    if (numbers.empty() || numbers.back() != menu->countdownNumber()) numbers.push_back(menu->countdownNumber());
    EXPECT_EQ(Take(), before) << "time still stands during the countdown";
    RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(numbers, (std::vector<int>{3, 2, 1}));
  // The resume button's click is heard through the click observers of the game's sound,
  // absent here: what reached the sink is the countdown's three ticks, the last one higher.
  ASSERT_EQ(sounds.Count(Sound::Button), 3) << ::testing::PrintToString(sounds.Names());
  EXPECT_GT(sounds.played[2].pitch, sounds.played[1].pitch);
  EXPECT_NEAR(frames, 3 * PauseMenu::kCountdownStepSeconds * 60, 2);
  EXPECT_FALSE(engine().paused());
  EXPECT_FALSE(Audio::Get().paused());

  // From here the game runs on as if the pause had never been.
  RunFrames(30);
  const auto [steps, updates] = Uninterrupted(60);
  EXPECT_EQ(player->steps, steps);
  EXPECT_EQ(player->updates, updates);
  EXPECT_EQ(fired, 1) << "the timer fired after 0.6 s of the game's time";
}

TEST_F(PauseMenuTest, NothingBeneathTheOverlayTakesThePointerAndEdgesOfThePauseAreDropped) {
  // The game's own button, over the whole screen under the overlay.
  GameObject* game = Create("GameCanvas");
  game->AddComponent<Canvas>();
  GameObject* under = Create("Under", game->transform());
  under->AddComponent<UIRect>()->Stretch();
  under->AddComponent<Image>();
  int gameClicks = 0;
  under->AddComponent<Button>()->onClick.AddListener([&gameClicks] { ++gameClicks; });
  RunFrames(5);
  menu->OnPauseKey();
  Click(Vec2(60, 900));   // on the veil, far from the menu's buttons
  Click(Vec2(270, 120));  // and near the bottom
  EXPECT_EQ(gameClicks, 0);
  EXPECT_EQ(menu->phase(), PauseMenu::Phase::Paused);
  menu->OnPauseKey();  // Esc resumes
  RunCountdown();
  RunFrames(10);
  EXPECT_TRUE(player->edges.empty()) << "the game never heard of the taps";
  EXPECT_EQ(player->fixedDowns + player->fixedUps, 0);
  EXPECT_EQ(gameClicks, 0);
}

// What the pointer does around a pause, and what the game sees when play resumes.
struct HeldCase {
  const char* name;
  bool heldBefore;   // down (at 100, 300) before the pause
  bool downDuring;   // goes down during the pause (when not held)
  bool upDuring;     // comes up during the pause
  bool freshPress;   // the game gets a down edge at (400, 500) as play resumes
  bool release;      // the game gets an up edge as play resumes
};

const HeldCase kHeldCases[] = {
    {"HeldThroughTheWholePause", true, false, false, true, false},
    {"PressedDuringThePause", false, true, false, true, false},
    {"LiftedDuringThePause", true, false, true, false, true},
    {"TappedDuringThePause", false, true, true, false, false},
};

class PausePointer : public PauseMenuTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(PausePointer, PlayResumesWithAFreshPressWhereAHeldPointerIs) {
  const HeldCase& c = GetParam();
  if (c.heldBefore) PointerDown(100, 300);
  RunFrames(3);
  player->edges.clear();
  player->fixedDowns = player->fixedUps = 0;
  menu->OnPauseKey();
  RunFrames(2);
  if (c.downDuring) PointerDown(400, 500);
  PointerMove(400, 500);
  RunFrames(2);
  if (c.upDuring) PointerUp(400, 500);
  RunFrames(2);
  menu->Resume();
  const int frames = RunCountdown();
  ASSERT_GT(frames, 0);
  ASSERT_EQ(menu->phase(), PauseMenu::Phase::Playing);
  const int resumeFrame = Time::frameCount();
  RunFrames(3);
  std::vector<Player::Edge> expected;
  if (c.freshPress) expected.push_back({resumeFrame, true, Vec2(400, 500)});
  if (c.release) expected.push_back({resumeFrame, false, Vec2(400, 500)});
  ASSERT_EQ(player->edges.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(player->edges[i].frame, expected[i].frame) << "in the first frame that runs again";
    EXPECT_EQ(player->edges[i].down, expected[i].down);
    EXPECT_EQ(player->edges[i].at, expected[i].at);
  }
  EXPECT_EQ(player->fixedDowns, c.freshPress ? 1 : 0) << "the fixed step sees the fresh press once";
  EXPECT_EQ(player->fixedUps, c.release ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PausePointer, ::testing::ValuesIn(kHeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What Esc and a lost focus do where the player is.
struct KeyCase {
  const char* name;
  PlayPlace place;
  bool focus;  // the focus is lost (else Esc)
  PauseMenu::Phase phase;
  bool settings;
};

const KeyCase kKeyCases[] = {
    {"EscInARunPauses", PlayPlace::Run, false, PauseMenu::Phase::Paused, false},
    {"LosingTheFocusInARunPauses", PlayPlace::Run, true, PauseMenu::Phase::Paused, false},
    {"EscAtHomeOpensTheSettings", PlayPlace::Home, false, PauseMenu::Phase::Playing, true},
    {"LosingTheFocusAtHomeDoesNothing", PlayPlace::Home, true, PauseMenu::Phase::Playing, false},
    {"EscOnAResultScreenDoesNothing", PlayPlace::Elsewhere, false, PauseMenu::Phase::Playing, false},
    {"LosingTheFocusOnAResultScreenDoesNothing", PlayPlace::Elsewhere, true, PauseMenu::Phase::Playing, false},
};

class PauseKeys : public PauseMenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PauseKeys, DoWhatThePlaceCallsFor) {
  const KeyCase& c = GetParam();
  place = c.place;
  if (c.focus) menu->OnFocusLost();
  else menu->OnPauseKey();
  RunFrames(2);
  EXPECT_EQ(menu->phase(), c.phase);
  EXPECT_EQ(menu->settingsOpen(), c.settings);
  EXPECT_EQ(engine().paused(), c.phase == PauseMenu::Phase::Paused) << "only a run is paused";
  EXPECT_EQ(pointer().heldFromGame(), c.phase == PauseMenu::Phase::Paused || c.settings);
}

INSTANTIATE_TEST_SUITE_P(Places, PauseKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseMenuTest, EscStepsBackAndRegainingTheFocusKeepsTheOverlay) {
  menu->OnFocusLost();
  RunFrames(30);  // the focus comes back: nothing is done about it
  EXPECT_EQ(menu->phase(), PauseMenu::Phase::Paused);
  menu->OnPauseKey();
  EXPECT_EQ(menu->phase(), PauseMenu::Phase::Countdown);
  RunFrames(10);
  menu->OnPauseKey();
  EXPECT_EQ(menu->phase(), PauseMenu::Phase::Paused) << "Esc in the countdown goes back to the overlay";
  menu->Resume();
  RunFrames(5);
  menu->OnFocusLost();
  EXPECT_EQ(menu->phase(), PauseMenu::Phase::Paused) << "looking away in the countdown pauses again";
  EXPECT_TRUE(engine().paused());
}

TEST_F(PauseMenuTest, TheSettingsFromThePauseReturnToItAndFromHomeGiveThePointerBack) {
  menu->OnPauseKey();
  Click(CentreOf(menu->settingsButton()));
  ASSERT_TRUE(menu->settingsOpen());
  menu->OnPauseKey();  // Esc closes the settings
  EXPECT_FALSE(menu->settingsOpen());
  EXPECT_EQ(menu->phase(), PauseMenu::Phase::Paused);
  EXPECT_TRUE(engine().paused());
  menu->Resume();
  RunCountdown();

  place = PlayPlace::Home;
  menu->OnPauseKey();
  ASSERT_TRUE(menu->settingsOpen());
  EXPECT_FALSE(engine().paused()) << "the home screen goes on behind its settings";
  const int updates = player->updates;
  RunFrames(3);
  EXPECT_EQ(player->updates, updates + 3);
  Click(CentreOf(menu->settings().doneButton()));
  EXPECT_FALSE(menu->settingsOpen());
  RunFrames(1);
  EXPECT_FALSE(pointer().heldFromGame());
  EXPECT_TRUE(player->edges.empty()) << "the clicks on the settings were not the game's";
}

TEST_F(PauseMenuTest, QuitEndsTheProgramAndResetEndsThePause) {
  menu->OnPauseKey();
  ASSERT_NE(menu->quitButton(), nullptr);
  menu->OpenSettings();
  SettingsScreen& settings = menu->settings();
  ASSERT_NE(settings.resetButton(), nullptr);
  Click(CentreOf(*settings.resetButton()));
  EXPECT_TRUE(settings.isConfirmingReset());
  EXPECT_EQ(resets, 0) << "it asks once more";
  Click(CentreOf(settings.confirmResetButton()));
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(menu->settingsOpen());
  EXPECT_EQ(menu->phase(), PauseMenu::Phase::Playing) << "a fresh start is not paused";
  EXPECT_FALSE(engine().paused());

  menu->OnPauseKey();
  Click(CentreOf(*menu->quitButton()));
  EXPECT_TRUE(engine().isQuitting());
}

TEST(PauseMenuWithoutQuit, OffersNoQuitWhereTheProgramCannotQuit) {
  Engine engine;
  PreferenceStore store = PreferenceStore::OpenInMemory();
  PlayerPrefs::SetStore(&store);
  PauseMenu::Options options;
  options.canQuit = false;
  PauseMenu& menu = PauseMenu::Create(engine, std::move(options));
  EXPECT_EQ(menu.quitButton(), nullptr);
  EXPECT_EQ(menu.settings().quitButton(), nullptr);
  EXPECT_EQ(menu.settings().resetButton(), nullptr) << "nothing to reset without a game that says how";
  PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace platform
