// The settings screen and the stored settings: every control saved under a key of its own
// and in effect at once, volumes dragged along their bars, kept across a restart, bad
// stored values read as defaults, and the reset that asks once more.

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/PlayerSettings.h"
#include "platform/app/SettingsScreen.h"
#include "platform/audio/Audio.h"
#include "platform/input/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/ServiceOwner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Drives a real SettingsScreen with pointer events and checks each change in three places: the
// screen's settings, the preference store and the audio, haptics or services it acts on. The
// constructor installs an in-memory store and offline services before Build opens the screen,
// which loads and applies against them. Audio, haptics and the store pointer are process-wide, so
// the destructor puts them back for the next test. The parameterised suites below reuse this
// fixture for the switches and for damaged stored values.
class SettingsScreenTest : public testing::EngineFixture {
 protected:
  SettingsScreenTest() : services(ServiceOwner::Process().Begin()) {
    Screen::SetSize(540, 960);
    Audio::Get().Reset();
    PlayerPrefs::SetStore(&store);
    services.owner().InstallOffline({});
    RegisterUi(engine().registry());
    overlay = Create("Overlay");
    overlay->AddComponent<Canvas>();
    Build();
  }
  ~SettingsScreenTest() override {
    Haptics::SetEnabled(true);
    Audio::Get().Reset();
    // PlayerPrefs holds only a pointer to the store member, which is destroyed right after this
    // body, so it must be cleared here.
    PlayerPrefs::SetStore(nullptr);
  }

  // Also called a second time by the restart test, where it replaces the screen pointer; pointers
  // or references into the earlier screen must not be used afterwards.
  void Build() {
    SettingsScreen::Options options;
    options.resetProgress = [this] { ++resets; };
    options.closed = [this] { ++closes; };
    screen = &SettingsScreen::Build(*overlay->transform(), std::move(options));
    screen->Open();
    RunFrames(1);
  }
  // Press and release each get a frame of their own, so the UI sees them as two separate events.
  void Click(const Vec2& at) {
    PointerDown(at.x, at.y);
    RunFrames(1);
    PointerUp(at.x, at.y);
    RunFrames(1);
  }
  void Click(const Button& button) { Click(button.GetComponent<UIRect>()->screenRect().center()); }
  // A missing key comes back as nullopt, which keeps "never stored" apart from a stored 0. The
  // fallback of -1 is neither of the values a switch stores.
  std::optional<int> Stored(const char* key) {
    if (!store.HasKey(key)) return std::nullopt;
    return store.GetInt(key, -1);
  }

  ServiceOwner::Scope services;
  PreferenceStore store = PreferenceStore::OpenInMemory();
  GameObject* overlay = nullptr;
  SettingsScreen* screen = nullptr;
  int resets = 0;
  int closes = 0;
};

// A switch, its key, and how its effect shows (true: the thing is on).
struct SwitchCase {
  const char* name;
  SettingsScreen::Switch row;
  const char* key;
  // The effect expected with an empty store; the test derives the stored numbers from it, too.
  bool onAtFirst;
  std::function<bool(const SettingsScreen&)> inEffect;
};

// Each inEffect asks the audio, haptics or service itself, so a switch that only changed its
// stored value would fail. The frame rate row is the exception and reads the screen's settings.
const SwitchCase kSwitches[] = {
    {"SoundEffects", SettingsScreen::Switch::Effects, PlayerSettings::kEffectsKey, true,
     [](const SettingsScreen&) { return Audio::Get().enabled(AudioBus::Effects); }},
    {"Music", SettingsScreen::Switch::Music, PlayerSettings::kMusicKey, true,
     [](const SettingsScreen&) { return Audio::Get().enabled(AudioBus::Music); }},
    {"Vibration", SettingsScreen::Switch::Haptics, PlayerSettings::kHapticsKey, true,
     [](const SettingsScreen&) { return Haptics::enabled(); }},
    {"FrameRate", SettingsScreen::Switch::FrameRate, PlayerSettings::kFrameRateKey, false,
     [](const SettingsScreen& s) { return s.settings().showFrameRate; }},
    {"Analytics", SettingsScreen::Switch::Analytics, PlayerSettings::kAnalyticsKey, true,
     [](const SettingsScreen&) {
       // On: an event reported now is written at the next send; off: nothing is.
       OfflineAnalytics* analytics = ServiceOwner::Process().offlineAnalytics();
       // Counted afresh on each call, because the test asks three times of the same service and
       // earlier events stay in the total.
       const std::size_t sent = analytics->sent().size();
       analytics->ReportEvent("level_start", {{"level", 1}});
       analytics->SendBuffer();
       return analytics->sent().size() == sent + 1;
     }},
    {"PersonalisedAds", SettingsScreen::Switch::PersonalisedAds, PlayerSettings::kPersonalisedAdsKey, true,
     [](const SettingsScreen&) { return ServiceOwner::Process().offlineAds()->personalisedAds(); }},
};

class SettingsSwitches : public SettingsScreenTest, public ::testing::WithParamInterface<SwitchCase> {};

// Two clicks take each switch away from its default and back. Music, on at first, stores 0 and
// then 1; the frame rate, off at first, stores 1 and then 0. Going back to the default still
// leaves the key stored.
TEST_P(SettingsSwitches, AreSavedUnderTheirOwnKeyAndTakeEffectAtOnce) {
  const SwitchCase& c = GetParam();
  EXPECT_EQ(c.inEffect(*screen), c.onAtFirst);
  EXPECT_FALSE(Stored(c.key)) << "a fresh install stores no setting";
  Click(screen->SwitchButton(c.row));
  // An empty optional never equals a number, so a key that was not written fails here as well.
  EXPECT_EQ(Stored(c.key), c.onAtFirst ? 0 : 1);
  EXPECT_EQ(c.inEffect(*screen), !c.onAtFirst);
  Click(screen->SwitchButton(c.row));
  EXPECT_EQ(Stored(c.key), c.onAtFirst ? 1 : 0);
  EXPECT_EQ(c.inEffect(*screen), c.onAtFirst);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsSwitches, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsScreenTest, PersonalisedAdsOffIsToldToTheAdServiceAndLogged) {
  Click(screen->SwitchButton(SettingsScreen::Switch::PersonalisedAds));
  EXPECT_TRUE(log().Contains("Ads: personalised ads off"));
}

TEST_F(SettingsScreenTest, AVolumeFollowsADragAlongItsBarAndIsSavedOnRelease) {
  const LayoutRect bar = screen->VolumeBar(SettingsScreen::Volume::Music).screenRect();
  // Turns a share of the bar's width into a point on its centre line; shares above 1 lie beyond
  // the right end.
  const auto at = [&bar](float t) { return Vec2(bar.min.x + t * bar.width(), bar.center().y); };
  PointerDown(at(0.25f).x, at(0.25f).y + 8.0f);  // a finger a little above the thin bar still takes it
  RunFrames(1);
  EXPECT_EQ(screen->settings().musicVolume, 25);
  EXPECT_NEAR(Audio::Get().volume(AudioBus::Music), 0.25f, 1e-6f) << "heard at once";
  // The finger strays 30 units off the bar while held. Were the drag lost here, the next move
  // could not bring the volume to 100.
  PointerMove(at(0.8f).x, at(0.8f).y + 30.0f);
  RunFrames(1);
  PointerMove(at(1.4f).x, at(1.4f).y);  // past the end
  RunFrames(1);
  EXPECT_EQ(screen->settings().musicVolume, 100);
  // Coming back from beyond the end must follow the finger again: a share of 0.8 gives the 80
  // stored below.
  PointerMove(at(0.8f).x, at(0.8f).y);
  RunFrames(1);
  PointerUp(at(0.8f).x, at(0.8f).y);
  RunFrames(1);
  EXPECT_EQ(Stored(PlayerSettings::kMusicVolumeKey), 80);
  EXPECT_EQ(screen->settings().effectsVolume, 100) << "the other bar is untouched";
  EXPECT_FALSE(Stored(PlayerSettings::kEffectsVolumeKey));
}

// Leaves three settings off their defaults, music off, frame rate shown and effects at 40, so that
// a load which fell back to defaults could not pass.
TEST_F(SettingsScreenTest, SettingsAreKeptAcrossARestart) {
  Click(screen->SwitchButton(SettingsScreen::Switch::Music));
  Click(screen->SwitchButton(SettingsScreen::Switch::FrameRate));
  const LayoutRect bar = screen->VolumeBar(SettingsScreen::Volume::Effects).screenRect();
  Click(Vec2(bar.min.x + 0.4f * bar.width(), bar.center().y));
  // A copy, because the screen that owns these settings is destroyed before they are compared.
  const PlayerSettings chosen = screen->settings();
  // A restart: everything built again from the same store, the audio back to its defaults.
  Audio::Get().Reset();
  Destroy(screen->gameObject());
  RunFrames(1);
  const PlayerSettings read = PlayerSettings::Load();
  EXPECT_EQ(read, chosen);
  EXPECT_FALSE(read.music);
  EXPECT_TRUE(read.showFrameRate);
  EXPECT_EQ(read.effectsVolume, 40);
  // The audio was reset above, so the music being off and the volume of 0.4 must come from the
  // loaded values.
  read.Apply();
  EXPECT_FALSE(Audio::Get().enabled(AudioBus::Music));
  EXPECT_NEAR(Audio::Get().volume(AudioBus::Effects), 0.4f, 1e-6f);
  Build();
  EXPECT_EQ(screen->settings(), chosen) << "the screen shows what is stored";
}

// A damaged or hand-edited store: each bad value reads as its default, said once.
struct BadValue {
  const char* key;
  std::optional<int> number;  // else the text "loud"
};

class SettingsBadValues : public SettingsScreenTest, public ::testing::WithParamInterface<BadValue> {};

// The bad value is written after the fixture has built its screen, so Load is called again here to
// read it. The other keys are absent, which is why the whole result must equal a default
// PlayerSettings.
TEST_P(SettingsBadValues, ReadAsTheirDefaultWithOneLogLine) {
  const BadValue& bad = GetParam();
  if (bad.number) store.SetInt(bad.key, *bad.number);
  else store.SetString(bad.key, "loud");
  const PlayerSettings read = PlayerSettings::Load();
  EXPECT_EQ(read, PlayerSettings{});
  // The closing quote is part of the prefix, so a longer key that begins with this one is not
  // counted.
  const std::string about = std::string("Settings: the stored value of \"") + bad.key + "\"";
  int lines = 0;
  for (const std::string& line : log().lines()) lines += line.starts_with(about) ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

// A switch takes 0 or 1, so 2 is bad; 101 and -5 lie just outside either end of a volume's 0 to
// 100; the last case stores text where a number belongs.
INSTANTIATE_TEST_SUITE_P(Store, SettingsBadValues,
                         ::testing::Values(BadValue{PlayerSettings::kEffectsKey, 2},
                                           BadValue{PlayerSettings::kMusicVolumeKey, 101},
                                           BadValue{PlayerSettings::kEffectsVolumeKey, -5},
                                           BadValue{PlayerSettings::kAnalyticsKey, std::nullopt}));

// Cancelling leaves the screen open and calls nothing. Confirming calls both resetProgress and
// closed, while Done calls closed alone, so the counts end at one reset and two closes.
TEST_F(SettingsScreenTest, ResetAsksOnceMoreAndDoneCloses) {
  ASSERT_NE(screen->resetButton(), nullptr);
  Click(*screen->resetButton());
  ASSERT_TRUE(screen->isConfirmingReset());
  // While it asks, the rows beneath take nothing.
  Click(screen->SwitchButton(SettingsScreen::Switch::Music));
  EXPECT_TRUE(screen->settings().music);
  Click(screen->cancelResetButton());
  EXPECT_FALSE(screen->isConfirmingReset());
  EXPECT_EQ(resets, 0);
  Click(*screen->resetButton());
  Click(screen->confirmResetButton());
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(closes, 1);
  screen->Open();
  RunFrames(1);
  Click(screen->doneButton());
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace platform
