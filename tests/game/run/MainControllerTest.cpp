// The run controller in the game's main scene: the run start from the store, the colour
// sequence, the counters with fever and the perfect, the haptic pulses, the run's ends and
// the one result a run may have.

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/HUDPanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/hero/Follow.h"
#include "game/levels/Level.h"
#include "game/run/MainController.h"
#include "game/util/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/MainSceneFixture.h"

namespace game {
namespace {

using platform::HapticImpact;
using platform::PlayerPrefs;
using platform::testing::MainSceneFixture;

class MainControllerTest : public MainSceneFixture {
 protected:
  std::string Played() {
    Level* level = mc().selectLevel.Get();
    // An empty name stands for a run without a selected level, so a failed start shows as a
    // mismatch and not as a null access.
    return level ? level->name() : std::string();
  }
  // Searching backwards from position 0 can match only at the very start, so the rest of a created
  // level's name doesn't matter.
  static bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }
  float Gauge() { return mc().imgFever->fillAmount(); }
  // The HUD's labels, read while the HUD panel may still be hidden.
  std::string ScoreText() { return mc().hUDPanel->scoreTxt->text; }
  std::string CoinText() { return mc().hUDPanel->coinTxt->text; }
};

// ---- The run start. ----

struct StartCase {
  const char* name;
  int level;             // stored "Level" (0: none)
  const char* ids;       // stored "LevelID" ("" none)
  const char* types;     // stored "LevelType"
  int selectIndex;       // stored "SelectIndex" (-1: none)
  int mixer;             // stored "Mixer" (-1: none)
  const char* played;    // template played
  const char* initLine;  // the run start's log line
};

class RunStart : public MainControllerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RunStart, PlaysTheStoredPositionOfThePlayOrder) {
  const StartCase& c = GetParam();
  // The store is filled before LoadMain, because the run start reads it while the scene loads.
  // Values marked as none aren't written at all, so those rows test the defaults for missing keys
  // and not for stored zeros.
  if (c.level > 0) PlayerPrefs::SetInt(keys::Level, c.level);
  if (*c.ids) {
    PlayerPrefs::SetString(keys::LevelID, c.ids);
    PlayerPrefs::SetString(keys::LevelType, c.types);
  }
  if (c.selectIndex >= 0) PlayerPrefs::SetInt(keys::SelectIndex, c.selectIndex);
  if (c.mixer >= 0) PlayerPrefs::SetInt(keys::Mixer, c.mixer);
  LoadMain();
  EXPECT_TRUE(log().Contains(c.initLine));
  EXPECT_TRUE(StartsWith(Played(), c.played)) << Played();
  EXPECT_EQ(mc().levelPlayed(), c.level > 0 ? c.level : 1);
  Follow* player = mc().player.Get();
  ASSERT_NE(player, nullptr);
  // The carrier's paths and the level's are compared by number only; the check after it rules out
  // that both are empty.
  EXPECT_EQ(player->listPaths.size(), mc().selectLevel->listPaths.size()) << "the carrier follows the level's paths";
  EXPECT_FALSE(player->listPaths.empty());
}

// Read in pairs with kTypes: the id is the template number less one, and type 1 means a bonus
// level. Position 2 pairs id 0 with type 1 and gives Bonus01; position 4 pairs id 3 with type 0
// and gives Level04.
const char* kOrder = "0,1,0,2,3,1,4,";
const char* kTypes = "0,0,1,0,0,1,0,";

// The last row stores position 9 for an order of seven entries: Level01 is played, while the log
// still shows the stored 9. The fourth row brings its own order, whose first pair is id 1 with
// type 1, hence Bonus02.
INSTANTIATE_TEST_SUITE_P(
    Table, RunStart,
    ::testing::Values(StartCase{"EmptyStore", 0, "", "", -1, -1, "Level01", "1...Init...0"},
                      StartCase{"StoredBonusPosition", 3, kOrder, kTypes, 2, 0, "Bonus01", "3...Init...2"},
                      StartCase{"StoredPositionFour", 4, kOrder, kTypes, 4, 0, "Level04", "4...Init...4"},
                      StartCase{"RestoredOrderOfOtherTemplates", 2, "1,0,", "1,0,", 0, 0, "Bonus02", "2...Init...0"},
                      StartCase{"PositionBeyondTheOrder", 7, kOrder, kTypes, 9, 0, "Level01", "7...Init...9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainControllerTest, APlayedThroughOrderIsRebuiltShuffledAndPlaysItsFirstEntry) {
  PlayerPrefs::SetString(keys::LevelID, kOrder);
  PlayerPrefs::SetString(keys::LevelType, kTypes);
  PlayerPrefs::SetInt(keys::SelectIndex, 0);
  // The flag set to 1 is what asks for the rebuild, although the stored order is complete and its
  // position valid.
  PlayerPrefs::SetInt(keys::Mixer, 1);
  LoadMain();
  EXPECT_TRUE(log().Contains("generate level index...."));
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::Mixer)) << "the rebuild deletes the flag";
  const std::string ids = PlayerPrefs::GetString(keys::LevelID);
  const std::string types = PlayerPrefs::GetString(keys::LevelType);
  ASSERT_FALSE(ids.empty());
  // The shuffled order isn't known beforehand, so the expected template is worked out from what
  // the rebuild stored. stoi stops at the first comma, so an order starting with "3," and type 0
  // gives "Level04".
  const std::string first = (types[0] == '1' ? "Bonus0" : "Level0") + std::to_string(std::stoi(ids) + 1);
  EXPECT_TRUE(StartsWith(Played(), first)) << Played() << " for order " << ids << " / " << types;
}

TEST_F(MainControllerTest, EachRunStartAddsOneToTheStoredTotalWhileTheRunScoreShowsZero) {
  PlayerPrefs::SetInt(keys::Score, 40);
  LoadMain();
  EXPECT_EQ(mc().score(), 0);
  EXPECT_EQ(ScoreText(), "0");
  // The stored total and the run's score are separate counts: the start raises 40 to 41, and the
  // replay raises it to 42, while the score on display begins at 0.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Score), 41);
  gm().Replay();
  RunFrames(2);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Score), 42);
}

TEST_F(MainControllerTest, ColorGenerateGivesSixOrdersOfTheThreeColours) {
  for (int seed = 0; seed < 20; ++seed) {
    platform::Random::InitState(static_cast<std::uint64_t>(seed));
    if (seed == 0) LoadMain();
    else {
      gm().Replay();
      RunFrames(2);
    }
    const std::vector<int>& colours = mc().listPartColors;
    ASSERT_EQ(colours.size(), 18u);
    for (std::size_t block = 0; block < 18; block += 3) {
      // Each block of three is sorted in a copy, so any order of the colours passes, but a colour
      // that is missing or doubled within a block doesn't.
      std::vector<int> three(colours.begin() + static_cast<long>(block), colours.begin() + static_cast<long>(block) + 3);
      std::sort(three.begin(), three.end());
      EXPECT_EQ(three, (std::vector<int>{0, 1, 2})) << "block at " << block;
    }
  }
}

// Every part, block and pad takes its material through this one lookup.
TEST_F(MainControllerTest, ThePaletteLookupGivesEachColourItsMaterialAndNamesTheAskerOfABadOne) {
  LoadMain();
  const Follow& asker = *mc().player;
  for (int id = 0; id < mc().LEN_COLOR; ++id)
    EXPECT_EQ(MainController::PaletteMaterial(id, asker), mc().listColorMat[static_cast<std::size_t>(id)].Get()) << id;
  struct Bad {
    int id;
    bool quiet;
  };
  // The ids -1 and 3 lie just outside the palette of three on either side. The quiet lookup must
  // return null as well and may differ only in the missing message.
  for (const Bad bad : {Bad{-1, false}, Bad{3, false}, Bad{3, true}}) {
    // The number of lines is compared as well as the text, which also catches a message that is
    // logged twice.
    const std::size_t before = log().lines().size();
    EXPECT_EQ(MainController::PaletteMaterial(bad.id, asker, bad.quiet), nullptr) << bad.id;
    if (bad.quiet) {
      EXPECT_EQ(log().lines().size(), before) << "a quiet lookup says nothing";
      continue;
    }
    ASSERT_EQ(log().lines().size(), before + 1);
    EXPECT_EQ(log().lines().back(), "Follow on \"" + asker.name() + "\": colour " + std::to_string(bad.id) +
                                        " has no palette material (the run controller's listColorMat holds 3)");
  }
}

TEST_F(MainControllerTest, TooFewPartTemplatesStopTheRunStartWithAMessage) {
  MainController* tmpl = nullptr;
  for (platform::GameObject* root : *assets().FindSceneRoots("Main"))
    if (MainController* found = root->GetComponent<MainController>()) tmpl = found;
  ASSERT_NE(tmpl, nullptr);
  // The shortening is done on the scene's template, before LoadMain creates the running controller
  // from it. Five parts can't serve the depth tables, whose indices go up to 21, which is why 22
  // are needed.
  tmpl->listParts.resize(5);
  LoadMain();
  EXPECT_TRUE(log().Contains(
      "MainController on \"MainController\": field \"listParts\" holds 5 part templates, needs 22; the run is not prepared"));
  EXPECT_FALSE(mc().selectLevel);
  // These frames check nothing themselves; they show that the scene keeps running without a
  // selected level.
  RunFrames(10);
}

// ---- Counters. ----

TEST_F(MainControllerTest, FeverStartsWhenTheGaugeReachesExactlyOneHundred) {
  LoadMain();
  StartPlay();
  // 98 and 99 come first to show that nothing starts below the threshold. The gauge shows the
  // count as a share of 100, so 99 reads 0.99.
  mc().SetCounterFever(98);
  mc().SetCounterFever(99);
  EXPECT_FALSE(mc().isFever);
  EXPECT_FLOAT_EQ(Gauge(), 0.99f);
  mc().SetCounterFever(100);
  EXPECT_TRUE(mc().isFever);
  EXPECT_TRUE(log().Contains("Fever................48"));
  EXPECT_TRUE(mc().speedEffect->activeSelf());
  // One frame is run first, as the checks below concern speeds and a gauge that change while play
  // goes on.
  RunFrames(1);
  EXPECT_FLOAT_EQ(mc().speedFast, 55.0f);
  EXPECT_GT(mc().speedRun, 48.0f);
  EXPECT_LT(Gauge(), 1.0f) << "the gauge empties over the fever's time";
}

TEST_F(MainControllerTest, ABackToOneHundredDuringFeverRestartsItWithoutNewTime) {
  LoadMain();
  StartPlay();
  mc().SetCounterFever(100);
  // Frames run at 60 a second, so 120 of them use two of the five seconds and leave 1 - 2/5 = 0.6
  // on the gauge.
  RunFrames(120);  // two of the five seconds
  const float left = Gauge();
  EXPECT_NEAR(left, 0.6f, 0.01f);
  // The count has to leave 100 and come back to reach the threshold a second time. If that
  // refilled the time, the gauge would jump back to nearly 1.
  mc().SetCounterFever(101);
  mc().SetCounterFever(100);
  EXPECT_TRUE(mc().isFever);
  RunFrames(1);
  // Five seconds are 300 frames, so a single frame takes 1/300 off the gauge.
  EXPECT_NEAR(Gauge(), left - 1.0f / 300.0f, 0.005f) << "the time left is kept";
  // About 179 frames of fever are left at this point; 185 run past its end with a few to spare.
  RunFrames(185);
  EXPECT_FALSE(mc().isFever) << "fever ends when its time runs out";
  EXPECT_TRUE(log().Contains("Level finish fever...."));
  EXPECT_FLOAT_EQ(mc().speedFast, 48.0f);
  EXPECT_FLOAT_EQ(Gauge(), 0.0f);
  EXPECT_FALSE(mc().speedEffect->activeSelf());
  // A fever after that one has its full five seconds.
  mc().SetCounterFever(100);
  // One second of five is gone, so 0.8 is left. Time carried over from the fever before would show
  // as a different value.
  RunFrames(60);
  EXPECT_NEAR(Gauge(), 0.8f, 0.01f);
}

TEST_F(MainControllerTest, FeverTimeDoesNotPassOutsidePlay) {
  LoadMain();
  // StartPlay is left out on purpose here: fever can start before play, but its clock has to stand
  // still until then.
  mc().SetCounterFever(100);
  RunFrames(60);
  EXPECT_FLOAT_EQ(Gauge(), 1.0f);
  EXPECT_TRUE(mc().isFever);
}

TEST_F(MainControllerTest, TheLastCountedBlockRatesTheSectionPerfectOnce) {
  LoadMain();
  HUDPanelManager* hud = mc().hUDPanel.Get();
  // Cleared first, so that a true value later on can come only from the counter.
  mc().isPerfect = false;
  // Sets how many blocks the section has. The rating is due when the count of blocks left falls
  // from there to 0.
  mc().SetPercentCounter(3);
  mc().SetCounterPixel(3);
  for (int left : {2, 1}) mc().SetCounterPixel(left);
  EXPECT_FALSE(mc().isPerfect);
  mc().SetCounterPixel(0);
  EXPECT_TRUE(mc().isPerfect);
  EXPECT_TRUE(hud->isPrefect());
  EXPECT_TRUE(hud->animPerfect->IsInState("Perfect"));
  // The count can go on below zero when more blocks are taken. Those calls must not rate the
  // section again, so the message may appear only once.
  mc().SetCounterPixel(-1);
  mc().SetCounterPixel(-2);
  EXPECT_EQ(log().Count("PERFECT..."), 1);
}

TEST_F(MainControllerTest, ASectionWithoutBlocksOfTheHerosColourIsNeverPerfect) {
  LoadMain();
  mc().isPerfect = false;
  // With a total of 0 the counter stands at 0 from the beginning, without a block having been
  // collected, so reaching 0 must not count as an achievement.
  mc().SetPercentCounter(0);
  mc().SetCounterPixel(0);
  mc().SetCounterPixel(-1);
  EXPECT_FALSE(mc().isPerfect);
  EXPECT_EQ(log().Count("PERFECT..."), 0);
}

TEST_F(MainControllerTest, ScoreAndCoinsShowOnTheHudAndGoToTheStore) {
  PlayerPrefs::SetInt(keys::Coin, 12);
  LoadMain();
  EXPECT_EQ(CoinText(), "12") << "the run starts with the stored coins";
  // Read after the load, because the run start has already added its own point to the stored
  // total.
  const int total = PlayerPrefs::GetInt(keys::Score);
  mc().AddScore(1);
  mc().AddScore(1);
  mc().AddCoin(1);
  EXPECT_EQ(mc().score(), 2);
  EXPECT_EQ(ScoreText(), "2");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Score), total + 2);
  EXPECT_EQ(CoinText(), "13");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 13);
}

TEST_F(MainControllerTest, CountsNearTheIntegerLimitStayAtIt) {
  // Adding one to the largest int overflows, which is undefined behaviour for signed numbers in
  // C++. The total, the coins and the level number each have to stop at the limit instead.
  constexpr int kMax = std::numeric_limits<int>::max();
  PlayerPrefs::SetInt(keys::Coin, kMax);
  PlayerPrefs::SetInt(keys::Score, kMax);
  PlayerPrefs::SetInt(keys::Level, kMax);
  LoadMain();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Score), kMax) << "the run start's point";
  mc().AddCoin(1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), kMax);
  EXPECT_EQ(CoinText(), std::to_string(kMax));
  gm().levelManager->SaveLevel();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Level), kMax);
}

// ---- Haptic pulses. ----

struct PulseCase {
  const char* name;
  std::function<void(MainController&)> act;
  double before;  // seconds after which nothing is felt yet
  double after;   // seconds after which the pulses below have been felt
  std::vector<HapticImpact> felt;
};

class Pulses : public MainControllerTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(Pulses, FollowTheCallsOfTheRun) {
  const PulseCase& c = GetParam();
  LoadMain();
  RunFrames(2);
  // Marks where the pulses of the load and the first frames end, so that only those caused by the
  // action are compared.
  const std::size_t start = haptics.pulses().size();
  c.act(mc());
  auto since = [&] {
    // Builds a new list on each call, because the recorded pulses may have grown in the meantime.
    return std::vector<HapticImpact>(haptics.pulses().begin() + static_cast<long>(start), haptics.pulses().end());
  };
  if (c.before > 0) {
    // For the celebration this runs 0.9 * 60 = 54 frames without a pulse.
    RunFrames(static_cast<int>(c.before * 60));
    EXPECT_TRUE(since().empty());
  }
  // The celebration then gets 12 more frames for the remaining 0.2 seconds. The two extra frames
  // cover the fraction lost in the cast and a pulse that falls right on the boundary.
  RunFrames(static_cast<int>((c.after - c.before) * 60) + 2);
  EXPECT_EQ(since(), c.felt);
}

// In the third row two calls fall into the same frame and only one pulse is felt. It has the
// strength of the later call and not the stronger of the two: Heavy followed by Medium gives
// Medium.
INSTANTIATE_TEST_SUITE_P(
    Table, Pulses,
    ::testing::Values(
        PulseCase{"Coin", [](MainController& m) { m.AddCoin(1); }, 0, 0.05, {HapticImpact::Heavy}},
        PulseCase{"Score", [](MainController& m) { m.AddScore(1); }, 0, 0.05, {HapticImpact::Medium}},
        PulseCase{"CoinThenScoreFeltOnceAtTheLaterStrength",
                  [](MainController& m) {
                    m.AddCoin(1);
                    m.AddScore(1);
                  },
                  0, 0.05, {HapticImpact::Medium}},
        PulseCase{"CelebrationOneHeavyAfterASecond",
                  [](MainController& m) {
                    GameManager::Instance()->SetState(States::Play);
                    m.LevelCelebrate();
                  },
                  0.9, 1.1, {HapticImpact::Heavy}},
        PulseCase{"GameOverHeavyAfterATenth",
                  [](MainController& m) {
                    GameManager::Instance()->SetState(States::Play);
                    m.GameOver();
                  },
                  0.05, 0.2, {HapticImpact::Heavy}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The run's ends and its one result. ----

TEST_F(MainControllerTest, TheCelebrationCompletesTheLevelAndStoresTheNextPosition) {
  LoadMain();
  StartPlay();
  mc().LevelCelebrate();
  EXPECT_TRUE(gm().CheckState(States::Completed));
  EXPECT_TRUE(log().Contains("Celebrate......."));
  // The store was empty, so the run played position 0 and the next one is 1. The flag is 0 because
  // the order has entries left.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectIndex), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Mixer), 0);
  EXPECT_FALSE(mc().particleSystem->gameObject()->activeSelf());
  RunFrames(2);
  EXPECT_FALSE(Shown("Canvas/HUDPanel"));
  EXPECT_FALSE(Shown("Canvas/LevelCompletePanel")) << "the screen comes 1.5 seconds later";
  // Together with the two frames above this makes 92, just past the 90 that 1.5 seconds take.
  RunFrames(90);
  EXPECT_TRUE(Shown("Canvas/LevelCompletePanel"));
}

TEST_F(MainControllerTest, CompletingTheLastPositionAsksForANewOrder) {
  PlayerPrefs::SetString(keys::LevelID, kOrder);
  PlayerPrefs::SetString(keys::LevelType, kTypes);
  // Position 6 is the last of the seven in the order. Finishing it sends the position back to 0
  // and sets the flag that makes the next run start build a new order.
  PlayerPrefs::SetInt(keys::SelectIndex, 6);
  LoadMain();
  StartPlay();
  mc().LevelCelebrate();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectIndex), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Mixer), 1);
}

TEST_F(MainControllerTest, TheFinishRunOutEndsFeverAndGlidesAtTheRunSpeed) {
  LoadMain();
  StartPlay();
  // Fever is started first, so that the checks below show LevelFinish ending it early and emptying
  // a full gauge.
  mc().SetCounterFever(100);
  mc().LevelFinish();
  EXPECT_FALSE(mc().isFever);
  EXPECT_EQ(mc().player->eventID, 2);
  EXPECT_FLOAT_EQ(mc().player->speedDown, mc().speedRun);
  EXPECT_FLOAT_EQ(Gauge(), 0.0f);
}

struct EndCase {
  const char* name;
  bool firstWins;   // the first end is a completion
  bool secondWins;  // the second end is a completion
};

class OneResult : public MainControllerTest, public ::testing::WithParamInterface<EndCase> {
 protected:
  // The ends a run can meet: the celebration and the health's game over, or the finish
  // and death triggers, which claim the result themselves and switch the panels.
  void End(bool win, bool byTrigger) {
    if (!byTrigger) {
      win ? mc().LevelCelebrate() : mc().GameOver();
      return;
    }
    // The result is claimed before any panel is touched. A refused claim returns here, so the
    // panels of the first end stay as they are.
    if (!gm().ClaimRunEnd(win ? States::Completed : States::GameOver, "trigger")) return;
    gm().panelManager->ChangePanelState(Panels::HUDPanel, false, 0.0f);
    gm().panelManager->ChangePanelState(win ? Panels::LevelCompletePanel : Panels::GameOverPanel, true, 0.0f);
  }
};

TEST_P(OneResult, ALaterEndStoresReportsAndShowsNothing) {
  const EndCase& c = GetParam();
  // Each row runs twice, with the second end coming from the run controller and then from a
  // trigger. The first end is made by the run controller both times.
  for (bool byTrigger : {false, true}) {
    SCOPED_TRACE(byTrigger ? "second end by a trigger" : "second end by the run controller");
    PlayerPrefs::SetInt(keys::Level, 5);
    PlayerPrefs::SetInt(keys::Score, 30);
    // The first pass may have advanced the position, so it is removed for the second to start from
    // the same store.
    PlayerPrefs::DeleteKey(keys::SelectIndex);
    // Only the first pass has to load the scene; the second replays in the one already running.
    // The stored values are written before either, because the run start reads them.
    if (GameManager::Instance()) gm().Replay();
    else LoadMain();
    RunFrames(2);
    StartPlay();
    // The analytics list keeps growing over both passes, so the search below begins at this point
    // and doesn't find the first pass's finish again.
    const std::size_t events = analytics.sent().size();
    End(c.firstWins, false);
    RunFrames(2);
    End(c.secondWins, byTrigger);
    // Two seconds are longer than the 1.5 the completed screen waits, so a panel wrongly scheduled
    // by the second end would be showing by now.
    RunFrames(120);
    EXPECT_TRUE(gm().CheckState(c.firstWins ? States::Completed : States::GameOver));
    EXPECT_EQ(Shown("Canvas/LevelCompletePanel"), c.firstWins);
    EXPECT_EQ(Shown("Canvas/GameOverPanel"), !c.firstWins);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Level), c.firstWins ? 6 : 5);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectIndex, 0), c.firstWins ? 1 : 0);
    // The 30 stored above becomes 31 at the run start. A win keeps that total, and a loss sets it
    // to 0.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Score), c.firstWins ? 31 : 0);
    int finishes = 0;
    for (std::size_t i = events; i < analytics.sent().size(); ++i)
      finishes += analytics.sent()[i].name == "level_finish" ? 1 : 0;
    EXPECT_EQ(finishes, 1);
    // The message opens with the caller of the second end and names the result of the first, so
    // the expected text is put together from both halves of the row.
    EXPECT_TRUE(log().Contains(std::string(byTrigger ? "trigger" : c.secondWins ? "MainController.LevelCelebrate"
                                                                                 : "MainController.GameOver") +
                               ": the run already ended in " + (c.firstWins ? "Completed" : "GameOver") +
                               ", this end is ignored"));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OneResult,
                         ::testing::Values(EndCase{"LossThenArrival", false, true}, EndCase{"LossThenLoss", false, false},
                                           EndCase{"WinThenDeath", true, false}, EndCase{"WinThenWin", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainControllerTest, AFinishTargetCompletesWithoutAdvancingThePlayPosition) {
  PlayerPrefs::SetInt(keys::SelectIndex, 3);
  PlayerPrefs::SetString(keys::LevelID, kOrder);
  PlayerPrefs::SetString(keys::LevelType, kTypes);
  LoadMain();
  StartPlay();
  // The result is claimed directly, without LevelCelebrate. In the celebration tests the position
  // moves on; here it has to stay at 3, so moving it belongs to the celebration and not to the
  // claim.
  ASSERT_TRUE(gm().ClaimRunEnd(States::Completed, "Target"));
  gm().panelManager->ChangePanelState(Panels::LevelCompletePanel, true, 0.0f);
  RunFrames(2);
  EXPECT_TRUE(Shown("Canvas/LevelCompletePanel"));
  EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectIndex), 3) << "the same position is played again";
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Level), 2) << "while the level number advances";
}

TEST_F(MainControllerTest, OnlyGameOverAndCompletedAreResults) {
  LoadMain();
  EXPECT_FALSE(gm().IsRunOver());
  // Neither state ends a run, so both claims are refused, and the state has to remain Waiting as
  // if they had not been made.
  EXPECT_FALSE(gm().ClaimRunEnd(States::Play, "test"));
  EXPECT_FALSE(gm().ClaimRunEnd(States::Replay, "test"));
  EXPECT_TRUE(gm().CheckState(States::Waiting));
  EXPECT_TRUE(gm().ClaimRunEnd(States::GameOver, "test"));
  EXPECT_TRUE(gm().IsRunOver());
  // Completed would be a valid result on its own; it is refused only because GameOver was claimed
  // first.
  EXPECT_FALSE(gm().ClaimRunEnd(States::Completed, "test"));
}

}  // namespace
}  // namespace game
