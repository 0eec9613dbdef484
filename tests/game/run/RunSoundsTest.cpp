// What the run and its screens sound like in the game's main scene: the music, the counters,
// the perfect label, the results and the buttons, through a recording sink; and a whole
// level played through the pointer, as a player hears it.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/HUDPanelManager.h"
#include "game/hero/HeroSounds.h"
#include "game/run/MainController.h"
#include "game/util/PrefKeys.h"
#include "platform/audio/Audio.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/MainSceneFixture.h"
#include "tests/support/RecordingAudioSink.h"

namespace game {
namespace {

using platform::Audio;
using platform::Sound;
using platform::testing::MainSceneFixture;
using platform::testing::RecordingAudioSink;

// Drives the main scene by pointer clicks and direct controller calls, then compares what reached
// a recording audio sink with expected names, counts, pitches and duck gain. Tests that begin in
// play go through ToPlay, which empties the list of played sounds so that only later ones are
// compared. The others load the scene themselves, because the sounds of the start are part of what
// they check. The sink belongs to the fixture, so its record runs on across a scene reload within
// one test.
class RunSoundsTest : public MainSceneFixture {
 public:
  // The HUD up and the run in play, as after the play button.
  void ToPlay() {
    LoadMain();
    Click(ScreenCenterOf("Canvas/HomePanel/PlayBtn"));
    RunFrames(5);
    // A failed fatal assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(Shown("Canvas/HUDPanel"));
    StartPlay();
    RunFrames(1);
    // Drops the play button's click, which would otherwise head each exact list in the table. The
    // music and duck records are kept.
    sink.played.clear();
  }
  void Frames(int n) { RunFrames(n); }
  MainController& Mc() { return mc(); }
  void ClickOn(const std::string& path) { Click(ScreenCenterOf(path)); }

  RecordingAudioSink sink;
};

TEST_F(RunSoundsTest, TheMusicStartsWithTheSceneAndPlaysOnAcrossAReload) {
  LoadMain();
  EXPECT_EQ(sink.music, std::vector<bool>{true});
  LoadSeededLevel(2);  // a replay: a new scene
  RunFrames(3);
  // Comparing the entire list catches a restart: a second entry fails even if it is true as well.
  EXPECT_EQ(sink.music, std::vector<bool>{true}) << "not restarted";
  EXPECT_TRUE(Audio::Get().musicPlaying());
}

struct RunEvent {
  const char* name;
  std::function<void(RunSoundsTest&)> act;  // in play; then a few frames
  // Compared whole and in order, so an extra sound fails like a missing one; an empty list demands
  // silence.
  std::vector<std::string> heard;
};

class RunEvents : public RunSoundsTest, public ::testing::WithParamInterface<RunEvent> {};

TEST_P(RunEvents, PlayTheirEffect) {
  ToPlay();
  GetParam().act(*this);
  Frames(3);
  EXPECT_EQ(sink.Names(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunEvents,
    ::testing::Values(
        RunEvent{"ACoinCounted", [](RunSoundsTest& t) { t.Mc().AddCoin(1); }, {"Coin"}},
        RunEvent{"FeverStarting", [](RunSoundsTest& t) { t.Mc().SetCounterFever(100); }, {"FeverStart"}},
        RunEvent{"ThePerfectLabel", [](RunSoundsTest& t) { t.Mc().hUDPanel->SetIsPrefect(true); }, {"Perfect"}},
        RunEvent{"ThePerfectLabelAgainWhileShown",
                 [](RunSoundsTest& t) {
                   t.Mc().hUDPanel->SetIsPrefect(true);
                   t.Frames(10);
                   // Two entries are expected, so a call made while the label is up has to sound
                   // again.
                   t.Mc().hUDPanel->SetIsPrefect(true);  // a bomb shows it again
                 },
                 {"Perfect", "Perfect"}},
        RunEvent{"TheLevelComplete", [](RunSoundsTest& t) { t.Mc().LevelCelebrate(); }, {"LevelComplete"}},
        RunEvent{"GameOver", [](RunSoundsTest& t) { t.Mc().GameOver(); }, {"GameOver"}},
        RunEvent{"ReplayOnTheGameOverScreen",
                 [](RunSoundsTest& t) {
                   t.Mc().GameOver();
                   t.Frames(3);
                   // Removes the GameOver sound, leaving only the click to compare.
                   t.sink.played.clear();
                   t.ClickOn("Canvas/GameOverPanel/ReplayBtn");
                 },
                 {"Button"}},
        RunEvent{"ScoreAndCountersThatAreNotSounds",
                 [](RunSoundsTest& t) {
                   t.Mc().SetPercentCounter(5);
                   // 40 stays silent where 100 plays FeverStart in the row above, so the sound
                   // can't be tied to just any change of the counter.
                   t.Mc().SetCounterFever(40);
                 },
                 std::vector<std::string>{}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunSoundsTest, ThePlayButtonClicksAndStoredCoinsAtTheStartAreSilent) {
  platform::PlayerPrefs::SetInt(keys::Coin, 40);
  LoadMain();
  RunFrames(2);
  EXPECT_EQ(sink.Count(Sound::Coin), 0) << "the stored coins arrive at the start: no chime";
  Click(ScreenCenterOf("Canvas/HomePanel/PlayBtn"));
  RunFrames(2);
  // Nothing was cleared after loading, so this match covers the start too: the click is the only
  // sound allowed since then.
  EXPECT_EQ(sink.Names(), std::vector<std::string>{"Button"});
}

TEST_F(RunSoundsTest, FeverDucksTheMusicUntilItEnds) {
  ToPlay();
  EXPECT_FLOAT_EQ(sink.duck, 1.0f);
  mc().SetCounterFever(100);
  RunFrames(1);
  EXPECT_FLOAT_EQ(sink.duck, Audio::kDuckGain);
  // The limit is eight seconds of frames at 60 a second, three more than fever needs, so a fever
  // that never ends fails instead of hanging.
  ASSERT_TRUE(RunUntil([this] { return !mc().isFever; }, 60 * 8)) << "fever lasts five seconds";
  RunFrames(1);
  EXPECT_FLOAT_EQ(sink.duck, 1.0f);
}

TEST_F(RunSoundsTest, AStraightHoldThroughASeededLevelSoundsAsItPlays) {
  // The level of ScenarioTest's straight hold: seed 4's first level, survived holding the middle.
  engine().random().Seed(4);
  LoadMain();
  RunFrames(1);
  Click(ScreenCenterOf("Canvas/HomePanel/PlayBtn"));
  RunFrames(5);
  // No release follows, so the pointer stays down at this point for the whole level.
  PointerDown(270, 400);
  std::size_t most = 0, seen = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The growth of the list since the last check: with 20 seen and 23 now, 3 are new. The
        // first check also takes in the sounds since loading. The list must not be cleared during
        // the loop, or this unsigned difference would wrap.
        most = std::max(most, sink.played.size() - seen);
        seen = sink.played.size();
        return Shown("Canvas/LevelCompletePanel");
      },
      60 * 60));
  const std::vector<std::string> heard = sink.Names();
  // Stops on an empty list, on which front() and back() would be undefined.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "Button") << "the play button";
  EXPECT_EQ(heard.back(), "LevelComplete");
  EXPECT_EQ(sink.Count(Sound::LevelComplete), 1);
  EXPECT_EQ(sink.Count(Sound::GameOver), 0);
  EXPECT_GT(sink.Count(Sound::Jump), 0) << "every section starts at a jump pad";
  EXPECT_GT(sink.Count(Sound::BlockBurst), 0);
  EXPECT_GT(sink.Count(Sound::Cube), 10);
  float highest = 0.0f;
  for (const auto& p : sink.played)
    if (p.sound == Sound::Cube) highest = std::max(highest, p.pitch);
  EXPECT_GE(highest, platform::PentatonicPitch(3)) << "streaks climb";
  // The bound sits four steps above kTopStep because a chord's upper notes may lie above the
  // streak's own step.
  EXPECT_LE(highest, platform::PentatonicPitch(HeroSounds::kTopStep + 4)) << "a chord's top note at most";
  EXPECT_LE(most, 12u) << "a busy frame asks for a handful of sounds, not one a cube";
  EXPECT_EQ(sink.music, std::vector<bool>{true});
}

}  // namespace
}  // namespace game
