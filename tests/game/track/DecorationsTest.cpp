// Decorations along the track: coin lines, pipes, riders, orbiting rows and spinners.

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/track/Coin.h"
#include "game/track/CoinPath.h"
#include "game/track/Follower.h"
#include "game/track/ItemRow.h"
#include "game/track/PipePath.h"
#include "game/track/Rotate.h"
#include "platform/math/Mathf.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using ::testing::HasSubstr;
using platform::GameObject;
using platform::Vec3;
using testing::TrackFixture;

// Supplies curves, item templates and measurements. The curves run along +z, so the distance along
// one can be read straight from a world z.
class DecorationsTest : public TrackFixture {
 protected:
  // A straight curve of `length` along +z from `at`.
  platform::PathComponent* MakeCurve(float length, const Vec3& at = Vec3(0.0f)) {
    auto* curve = Create("Curve")->AddComponent<platform::PathComponent>();
    // The anchors are local to the curve's object, so moving the object moves the whole curve.
    curve->transform()->SetPosition(at);
    curve->SetAnchors({Vec3(0.0f), Vec3(0.0f, 0.0f, length)});
    return curve;
  }
  GameObject* Item(const std::string& name) {
    GameObject* t = templates().CreateGameObject(name);
    t->AddComponent<platform::MeshRenderer>();
    return t;
  }
  // Returns world z values in child order, which is the order of laying, so the tests can compare
  // index by index.
  static std::vector<float> Zs(const GameObject* container) {
    std::vector<float> out;
    for (int i = 0; i < container->transform()->childCount(); ++i) out.push_back(container->transform()->GetChild(i)->position().z);
    return out;
  }
  // Yaw of `t` in degrees, from its forward.
  static float Yaw(const platform::Transform* t) {
    const Vec3 f = t->forward();
    // Gives 0 when facing +z and 90 when facing +x; the factor turns radians into degrees.
    return std::atan2(f.x, f.z) * 57.29578f;
  }
};

struct CoinLineCase {
  const char* name;
  float length;
  int step;
  std::vector<float> at;  // distances of the coins
};

class CoinLineTable : public DecorationsTest, public ::testing::WithParamInterface<CoinLineCase> {};

TEST_P(CoinLineTable, CoinsAtEveryStepFromTheStart) {
  const CoinLineCase& c = GetParam();
  GameObject* coins = Create("Coins");
  auto* line = Create("CoinPath")->AddComponent<CoinPath>();
  // The curve starts at z 5 and not at the origin, so coins laid without regard to the curve's
  // position would fail.
  line->pathCreater = MakeCurve(c.length, Vec3(0.0f, 0.0f, 5.0f));
  line->prefItem = Item("Coin");
  line->contItem = coins;
  line->step = c.step;
  RunFrames(1);
  std::vector<float> expected;
  for (const float d : c.at) expected.push_back(5.0f + d);
  const std::vector<float> zs = Zs(coins);
  // Asserted, not just expected, because the loop below uses the same index in both lists.
  ASSERT_EQ(zs.size(), expected.size());
  for (std::size_t i = 0; i < zs.size(); ++i) EXPECT_NEAR(zs[i], expected[i], 1e-3f) << i;
}

// The curve's end is left out: a length of 20 with step 10 gives coins at 0 and 10 but none at 20.
// By the same rule a length of 0 has no coin, not even at the start.
INSTANTIATE_TEST_SUITE_P(Lines, CoinLineTable,
                         ::testing::Values(CoinLineCase{"twenty_five_by_ten", 25.0f, 10, {0.0f, 10.0f, 20.0f}},
                                           CoinLineCase{"exact_multiple", 20.0f, 10, {0.0f, 10.0f}},
                                           CoinLineCase{"shorter_than_a_step", 4.0f, 10, {0.0f}},
                                           CoinLineCase{"step_one", 3.5f, 1, {0.0f, 1.0f, 2.0f, 3.0f}},
                                           CoinLineCase{"no_length", 0.0f, 10, {}}),
                         [](const ::testing::TestParamInfo<CoinLineCase>& info) { return std::string(info.param.name); });

TEST_F(DecorationsTest, CoinLineWithAStepBelowOneLaysNothingAndSaysSoOnce) {
  for (const int step : {0, -3}) {
    // Cleared for each step value, so the count below belongs to one line of coins only.
    log().Clear();
    GameObject* coins = Create("Coins");
    auto* line = Create("CoinPath")->AddComponent<CoinPath>();
    line->pathCreater = MakeCurve(30.0f);
    line->prefItem = Item("Coin");
    line->contItem = coins;
    // Set directly on the field, past the check made when data is assigned, so the component has
    // to guard itself. A step of 0 would never move forward along the curve.
    line->step = step;
    RunFrames(3);
    EXPECT_EQ(coins->transform()->childCount(), 0);
    int said = 0;
    for (const std::string& l : log().lines()) said += l.find("is below 1; no coins are laid") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1) << step;
  }
}

TEST_F(DecorationsTest, CoinLineStepBelowOneIsRefusedInData) {
  const platform::TypeInfo* type = engine().registry().Find("CoinPath");
  auto* line = Create("CoinPath")->AddComponent<CoinPath>();
  // The pointer becomes an Object pointer before it loses its type, since a base part can sit at
  // another address than the whole component. A refused value returns a reason and leaves the
  // default 10 in place.
  const std::string why = type->FindField("step")->assign(static_cast<void*>(static_cast<platform::Object*>(line)), platform::FieldValue(0));
  EXPECT_THAT(why, HasSubstr("must be at least 1, found 0"));
  EXPECT_EQ(line->step, 10);
}

TEST_F(DecorationsTest, PipeLaysNinetyEightPiecesWrappingAShortCurve) {
  GameObject* pieces = Create("Pieces");
  auto* pipe = Create("Pipe")->AddComponent<PipePath>();
  pipe->pathCreater = MakeCurve(100.0f);
  pipe->prefItem = Item("Piece");
  pipe->contItem = pieces;
  RunFrames(1);
  const std::vector<float> zs = Zs(pieces);
  ASSERT_EQ(zs.size(), 98u);
  // Pieces lie 2 units apart and start over at the curve's end: piece 49 is at 98, piece 50 at 0
  // again and piece 60 at 20.
  for (std::size_t i = 0; i < zs.size(); ++i) EXPECT_NEAR(zs[i], std::fmod(2.0f * static_cast<float>(i), 100.0f), 1e-3f) << i;
}

TEST_F(DecorationsTest, RiderCopiesTheCurvesStartThenRidesTenUnitsInHalfASecond) {
  GameObject* copies = Create("Copies");
  auto* rider = Create("Rider")->AddComponent<Follower>();
  rider->pathCreater = MakeCurve(40.0f, Vec3(3.0f, 0.0f, 0.0f));
  rider->prefItem = Item("Item");
  rider->contItem = copies;
  RunFrames(1);
  EXPECT_EQ(rider->speed, 20.0f);
  const std::vector<float> zs = Zs(copies);
  // Copies stand 0.6 apart over the first ten units: the last of the 17 is at 9.6, and another
  // would be at 10.2.
  ASSERT_EQ(zs.size(), 17u);
  for (std::size_t i = 0; i < zs.size(); ++i) EXPECT_NEAR(zs[i], 0.6f * static_cast<float>(i), 1e-3f) << i;
  int created = 0;
  for (const std::string& l : log().lines()) created += l == "create... 1" ? 1 : 0;
  EXPECT_EQ(created, 17);  // a straight curve along +z: the rotation is the identity

  // The first frame already rode: 20 units a second, so ten units take half a second.
  EXPECT_NEAR(rider->transform()->position().z, 20.0f / 60.0f, 1e-3f);
  RunFrames(28);  // 29 frames: 9.67 units
  EXPECT_NEAR(rider->transform()->position().z, 29.0f * 20.0f / 60.0f, 1e-2f);
  EXPECT_NEAR(rider->transform()->position().x, 3.0f, 1e-4f);
  // Unstopped, 31 frames would bring the rider to 10.33, so the limit checked below is really
  // reached.
  RunFrames(2);  // past 10 units it stops for good, never beyond
  const float stopped = rider->transform()->position().z;
  EXPECT_LE(stopped, 10.0f + 1e-4f);
  RunFrames(30);
  // Compared exactly, as a rider that has stopped must not creep even by a rounding error.
  EXPECT_EQ(rider->transform()->position().z, stopped);
}

TEST_F(DecorationsTest, RowWithoutAPivotNeverSwings) {
  for (const int eventID : {1, 2, 7}) {
    GameObject* holder = Create("Row");
    // The holder is inactive while its fields are filled, so the row's set-up runs on activation
    // and sees them. Without a pivot it resets eventID to 0, whatever was stored.
    holder->SetActive(false);
    auto* row = holder->AddComponent<ItemRow>();
    row->eventID = eventID;
    row->transform()->SetPosition(Vec3(4.0f, 0.0f, 0.0f));
    holder->SetActive(true);
    RunFrames(20);
    EXPECT_EQ(row->eventID, 0);
    EXPECT_EQ(row->transform()->position(), Vec3(4.0f, 0.0f, 0.0f));
  }
}

TEST_F(DecorationsTest, RowSwingsAroundItsPivotInTheDrawnDirection) {
  GameObject* pivot = Create("Pivot");
  pivot->transform()->SetPosition(Vec3(10.0f, 0.0f, 10.0f));
  // Indexed by eventID, so slot 0 stays unused.
  int drawn[3] = {0, 0, 0};
  // The direction is drawn at random; with even chances, 16 rows all turn the same way only once
  // in 32768 runs.
  for (int i = 0; i < 16; ++i) {
    GameObject* holder = Create("Row");
    holder->SetActive(false);
    auto* row = holder->AddComponent<ItemRow>();
    row->customPivot = pivot->transform();
    // Neither direction has this value, so finding 1 or 2 afterwards proves that the set-up drew a
    // new one.
    row->eventID = 5;
    row->speed = 60.0f;
    holder->transform()->SetPosition(Vec3(14.0f, 0.0f, 10.0f));
    holder->SetActive(true);
    RunFrames(30);  // half a second: 30 degrees about the pivot
    ASSERT_TRUE(row->eventID == 1 || row->eventID == 2);
    ++drawn[row->eventID];
    const Vec3 at = holder->transform()->position();
    EXPECT_NEAR(platform::Distance(at, pivot->transform()->position()), 4.0f, 1e-3f);
    // A positive turn about +y takes +x towards -z.
    const float turned = std::atan2(-(at.z - 10.0f), at.x - 10.0f) * 57.29578f;
    // For eventID 1 the row goes from (14, 10) to about (13.46, 8) in x and z, which reads as +30
    // degrees; eventID 2 is the mirror image.
    EXPECT_NEAR(turned, row->eventID == 1 ? 30.0f : -30.0f, 0.1f);
  }
  EXPECT_GT(drawn[1], 0);
  EXPECT_GT(drawn[2], 0);
}

TEST_F(DecorationsTest, SpinnerRunsAtFullSpeedUntilCompletedThenWindsDownAndStays) {
  GameObject* canvas = Create("Canvas");
  // The canvas is kept inactive and the test fills _instance itself, so the spinner finds a game
  // state without the rest of the main scene.
  canvas->SetActive(false);
  auto* gm = canvas->AddComponent<GameManager>();
  GameManager::_instance = gm;
  gm->SetState(States::Play);
  auto* spinner = Create("Spinner")->AddComponent<Rotate>();
  const platform::Transform* t = spinner->transform();
  // Measures one frame's turn without a sign, which is why the direction is checked separately
  // through the yaw.
  auto turnOfAFrame = [&]() {
    const platform::Quat before = t->rotation();
    RunFrames(1);
    return platform::Angle(before, t->rotation());
  };
  // 800 degrees a second about -y: 13.33 a frame.
  for (int i = 0; i < 30; ++i) EXPECT_NEAR(turnOfAFrame(), 800.0f / 60.0f, 0.01f) << i;
  const float yawBefore = Yaw(t);
  RunFrames(1);
  // DeltaAngle takes the shorter way round, so a yaw that passes from -180 to 180 within the frame
  // still counts as a small negative turn.
  EXPECT_LT(platform::DeltaAngle(yawBefore, Yaw(t)), 0.0f);  // turning about (0, -1, 0)

  // The slowdown begins in the very next frame, so the first turn measured is already at 790
  // degrees a second.
  gm->SetState(States::Completed);
  // 10 slower every frame, whatever the frame time: 790, 780, ... 0 in 80 frames.
  for (int i = 1; i <= 80; ++i) EXPECT_NEAR(turnOfAFrame(), (800.0f - 10.0f * static_cast<float>(i)) / 60.0f, 0.01f) << i;
  // The speed must stop at 0; taking off 10 more each frame would start the spinner turning
  // backwards.
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(turnOfAFrame(), 0.0f, 1e-4f);
  // Going back to Play shows that the lost speed is not restored by the state alone.
  gm->SetState(States::Play);
  EXPECT_NEAR(turnOfAFrame(), 0.0f, 1e-4f);  // a wound-down spinner stays still
}

}  // namespace
}  // namespace game
