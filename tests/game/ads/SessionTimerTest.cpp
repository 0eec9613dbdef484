// The ad pacing timer: play time counted across scene loads, ready only past 35 seconds.

#include <gtest/gtest.h>

#include "game/ads/SessionTimer.h"
#include "platform/core/Engine.h"
#include "platform/time/Time.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::testing::GameFixture;

// Frames of 1/64 s add up exactly in a float, so 35 s of play is exactly 2240 frames.
constexpr double kExactFrame = 1.0 / 64.0;
constexpr int kFramesIn35Seconds = 35 * 64;

class SessionTimerTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadGameAssets();
    ASSERT_TRUE(engine().LoadSceneNow("Main"));
  }
  void TearDown() override { SessionTimer::_instance.Reset(); }
  // Reloads the game's scene at the end of the next frame, as the result screens' buttons do.
  void Reload() {
    platform::SceneManager::LoadScene("Main");
    RunFrames(1, kExactFrame);
  }
};

TEST_F(SessionTimerTest, CountsPlayTimeAcrossReloadsAndIsReadyOnlyPast35Seconds) {
  SessionTimer* timer = SessionTimer::Instance();
  ASSERT_NE(timer, nullptr) << "the scene's timer registers";
  RunFrames(100, kExactFrame);
  EXPECT_EQ(timer->time, 0.0f) << "nothing is counted before the HUD switches it on";

  timer->SetStartTimer(true);
  // 34.9 s of play, with four scene loads along the way (each load's frame counts too).
  int frames = 0;
  for (int run = 0; run < 4; ++run) {
    RunFrames(500, kExactFrame);
    Reload();
    frames += 501;
    ASSERT_EQ(SessionTimer::Instance(), timer) << "the first timer survives load " << run;
  }
  const int at349 = static_cast<int>(34.9 * 64);
  RunFrames(at349 - frames, kExactFrame);
  EXPECT_FALSE(timer->ReadyToShowAd()) << "34.9 s";
  RunFrames(kFramesIn35Seconds - at349, kExactFrame);
  EXPECT_EQ(timer->time, 35.0f);
  EXPECT_FALSE(timer->ReadyToShowAd()) << "exactly 35 s is not more than 35 s";
  RunFrames(1, kExactFrame);
  EXPECT_TRUE(timer->ReadyToShowAd()) << "the first frame past 35 s";

  // Ready freezes the count; a reset (an interstitial closed) starts it again from 0.
  const float frozen = timer->time;
  RunFrames(10, kExactFrame);
  EXPECT_EQ(timer->time, frozen);
  timer->ResetTimer();
  EXPECT_FALSE(timer->ReadyToShowAd());
  EXPECT_TRUE(timer->StartTimer()) << "a reset leaves counting on";
  RunFrames(kFramesIn35Seconds, kExactFrame);
  EXPECT_FALSE(timer->ReadyToShowAd());
  RunFrames(1, kExactFrame);
  EXPECT_TRUE(timer->ReadyToShowAd());
}

TEST_F(SessionTimerTest, APausedGameDoesNotCount) {
  SessionTimer* timer = SessionTimer::Instance();
  ASSERT_NE(timer, nullptr);
  timer->SetStartTimer(true);
  platform::Time::SetTimeScale(0.0f);
  RunFrames(3000, kExactFrame);
  EXPECT_EQ(timer->time, 0.0f);
  EXPECT_FALSE(timer->ReadyToShowAd());
  platform::Time::SetTimeScale(1.0f);
  RunFrames(64, kExactFrame);
  EXPECT_EQ(timer->time, 1.0f);
}

TEST_F(SessionTimerTest, TheTimerOfEachReloadStaysIdleAndGoesWithItsScene) {
  SessionTimer* first = SessionTimer::Instance();
  ASSERT_NE(first, nullptr);
  first->SetStartTimer(true);
  Reload();
  std::vector<SessionTimer*> timers = engine().FindObjectsOfType<SessionTimer>();
  ASSERT_EQ(timers.size(), 2u) << "the kept one and the new scene's";
  SessionTimer* second = timers[0] == first ? timers[1] : timers[0];
  RunFrames(kFramesIn35Seconds + 10, kExactFrame);
  EXPECT_TRUE(first->ReadyToShowAd());
  EXPECT_FALSE(second->ReadyToShowAd());
  EXPECT_EQ(second->time, 0.0f);
  EXPECT_EQ(SessionTimer::Instance(), first);
  Reload();
  EXPECT_EQ(engine().FindObjectsOfType<SessionTimer>().size(), 2u) << "the idle one went with its scene";
  EXPECT_EQ(SessionTimer::Instance(), first);
}

}  // namespace
}  // namespace game
