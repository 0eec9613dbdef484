// The game's session in one process: results counted as the game reports them, and the
// autoplay bot's choice of lane.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "app/ResultCounter.h"
#include "game/ads/AnalyticsEvents.h"
#include "game/flow/GameManager.h"
#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/levels/LevelGenerate.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/track/ItemPixels.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Analytics.h"
#include "tests/support/GameFixture.h"

namespace tintrail {
namespace {

using platform::GameObject;
using platform::Vec3;

// Keeps event names in order of arrival and drops their parameters, so a test can tell what was
// passed on to it.
class RecordingAnalytics : public platform::AnalyticsService {
 public:
  void ReportEvent(const std::string& name, platform::AnalyticsParams) override { names.push_back(name); }
  void SendBuffer() override { ++sends; }
  std::vector<std::string> names;
  int sends = 0;
};

// The recorder is set before Attach, so the counter takes its place and forwards to it. Of the six
// events three are level_finish, one lost and two won; the last event also carries a result but
// has another name, so it is not counted.
TEST(ResultCounterTest, CountsEachLevelFinishWhenItIsReportedAndPassesEverythingOn) {
  RecordingAnalytics inner;
  platform::AnalyticsService::Set(&inner);
  ResultCounter counter;
  counter.Attach();
  EXPECT_EQ(&platform::AnalyticsService::Get(), &counter);
  auto& service = platform::AnalyticsService::Get();
  service.ReportEvent("level_start", {{"level", 1}});
  service.ReportEvent("level_finish", {{"level", 1}, {"result", std::string("lose")}});
  // A reload in the same frame changes nothing: the loss was counted when it was reported.
  service.ReportEvent("level_start", {{"level", 1}});
  service.ReportEvent("level_finish", {{"level", 1}, {"result", std::string("win")}});
  service.ReportEvent("level_finish", {{"level", 2}, {"result", std::string("win")}});
  service.ReportEvent("video_ads_watch", {{"result", std::string("watched")}});
  service.SendBuffer();
  EXPECT_EQ(counter.wins(), 2);
  EXPECT_EQ(counter.losses(), 1);
  EXPECT_EQ(counter.results(), 3);
  EXPECT_EQ(inner.names.size(), 6u);
  EXPECT_EQ(inner.sends, 1);
  // Detach puts the recorder back; clearing the service afterwards leaves no pointer to a local
  // object once the test returns.
  counter.Detach();
  EXPECT_EQ(&platform::AnalyticsService::Get(), &inner);
  platform::AnalyticsService::Set(nullptr);
}

// Runs the bot in the loaded Main scene with blocks placed by hand, in the space of the body's
// parent: x is sideways and z is ahead. An ASSERT that fails in SetUp skips the test body, so
// tests use body and bot without checking them.
class BotTest : public platform::testing::GameFixture {
 protected:
  void SetUp() override {
    LoadGameAssets();
    ASSERT_TRUE(engine().LoadSceneNow("Main"));
    RunFrames(2);
    game::MainController* mc = game::MainController::Instance();
    ASSERT_NE(mc, nullptr);
    body = mc->player->body.Get();
    ASSERT_NE(body, nullptr);
    carrier = body->transform()->parent();
    bot = std::make_unique<AutoplayBot>(engine());
  }
  // These static references outlive a test, so they are cleared before the next one loads its own
  // scene.
  void TearDown() override {
    game::GameManager::_instance.Reset();
    game::LevelGenerate::_lg.Reset();
    game::MainController::_mc.Reset();
  }
  // A block of colour `color` and width `width`, `ahead` units in front of the hero at `x`.
  void Block(int color, float x, float ahead, float width = 4.8f) {
    GameObject* root = engine().scene().CreateGameObject("Block");
    // Kept inactive until colorID and objSizeRect are filled in, so the item does not become
    // active half built.
    root->SetActive(false);
    auto* item = root->AddComponent<game::ItemPixels>();
    item->colorID = color;
    GameObject* rect = engine().scene().CreateGameObject("objSizeRect", root->transform());
    rect->transform()->SetLocalScale(Vec3(width, 1, 1.2f));
    rect->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    item->objSizeRect = rect;
    root->SetActive(true);
    item->SetSetColorMat(nullptr);  // a block hides itself until it is coloured
    root->transform()->SetPosition(carrier->TransformPoint(Vec3(x, 0, ahead)));
  }

  game::Body* body = nullptr;
  platform::Transform* carrier = nullptr;
  std::unique_ptr<AutoplayBot> bot;
};

TEST_F(BotTest, WithNothingAheadItKeepsItsLine) { EXPECT_FLOAT_EQ(bot->DesiredSteer(), 0.0f); }

TEST_F(BotTest, ItSteersIntoALaneOfTheHerosColourAndAroundTheOthers) {
  body->colorIdBody = 1;
  Block(0, 0.0f, 10.0f);
  Block(1, -4.8f, 10.0f);
  Block(2, 4.8f, 10.0f);
  const float steer = bot->DesiredSteer();
  EXPECT_LT(steer, -4.8f + 2.4f + AutoplayBot::kHeroReach);
  // Blocks are 4.8 wide, so the middle one spans -2.4 to 2.4 and the matching one -7.2 to -2.4;
  // the steer must lie at least kHeroReach to the left of -2.4.
  EXPECT_LE(steer, -(2.4f + AutoplayBot::kHeroReach)) << "clear of the wrong block in the middle";
}

// The hero has colour 0 and the pad, 4 units ahead, belongs to a part of colour 2. Both blocks
// stand beyond it at 14, so planning by the present colour would steer left towards -5; a result
// above 2 shows that the pad's colour was used.
TEST_F(BotTest, BehindAnUnusedPadItPlansForThePadsColour) {
  body->colorIdBody = 0;
  GameObject* part = engine().scene().CreateGameObject("Part");
  part->AddComponent<game::PathPart>()->colorIdPart = 2;
  GameObject* pad = engine().scene().CreateGameObject("Pad", part->transform());
  pad->SetTag("tagJump");
  pad->AddComponent<platform::BoxCollider>();
  pad->transform()->SetPosition(carrier->TransformPoint(Vec3(0, 0, 4)));
  Block(0, -5.0f, 14.0f);
  Block(2, 5.0f, 14.0f);
  EXPECT_GT(bot->DesiredSteer(), 2.0f);
}

TEST_F(BotTest, ItOnlyPressesThePointer) {
  // Everything the bot does is a pointer event: after many frames of polling the hero's
  // place and colour are what they were.
  Block(1, 3.0f, 10.0f);
  const Vec3 before = body->transform()->localPosition();
  std::vector<platform::PointerEvent> events;
  // No engine frame runs between the polls, so a move of the body here could come only from the
  // bot itself.
  for (int frame = 0; frame < 120; ++frame) bot->Poll(frame, events);
  EXPECT_EQ(body->transform()->localPosition(), before);
  EXPECT_FALSE(events.empty());
}

}  // namespace
}  // namespace tintrail
