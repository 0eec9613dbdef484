// Coins: the pick-up counts once, whoever else touches them; the set-up shift, the lock and the spin.

#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "game/track/Coin.h"
#include "platform/math/Mathf.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vec3;
using testing::TrackFixture;

// Builds one coin template and checks the copies made from it: their set-up, what they add to the
// count on mc, and what is left of them afterwards. Tests change the template before calling
// MakeCoin, so that the copy is set up with the change. Pick-ups are not called directly: a hero
// is placed or moved onto the coin and frames are run, so the contact has to come from the
// physics.
class CoinTest : public TrackFixture {
 protected:
  CoinTest() {
    coinTemplate = templates().CreateGameObject("Coin");
    GameObject* model = templates().CreateGameObject("Model", coinTemplate->transform());
    model->AddComponent<platform::MeshRenderer>();
    coinTemplate->AddComponent<platform::SphereCollider>()->SetIsTrigger(true);
    auto* coin = coinTemplate->AddComponent<Coin>();
    coin->coinObj = model;
    // Keeps coins where MakeCoin puts them; with 0, as the shift test sets it, set-up moves them
    // sideways.
    coin->eventID = 1;
  }
  Coin* MakeCoin(const Vec3& at) {
    return platform::Instantiate(*coinTemplate, at, platform::Identity())->GetComponent<Coin>();
  }
  GameObject* coinTemplate = nullptr;
};

TEST_F(CoinTest, HeroPicksTheCoinUpOnceAndTheCoinIsGone) {
  mc->SetCoin(12);
  // A Ref instead of a plain pointer, since the pick-up destroys the coin and the test still asks
  // about it afterwards.
  const Ref<Coin> coin = MakeCoin(Vec3(0.0f, 1.0f, 30.0f));
  const Hero hero = MakeHero(Vec3(0.0f, 0.0f, 0.0f), 0);
  // A second collider of the hero's, tagged like it, reaching the coin in the same step.
  GameObject* legs = Create("Legs", hero.carrier->transform());
  legs->SetTag("Player");
  // After the move the coin is 1 unit above the carrier's position, within this radius of 1.5, so
  // both colliders reach it.
  legs->AddComponent<platform::SphereCollider>()->SetRadius(1.5f);
  legs->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
  RunFrames(2);
  EXPECT_EQ(mc->coin(), 12);
  hero.carrier->transform()->SetPosition(Vec3(0.0f, 0.0f, 30.0f));
  RunFrames(2);
  EXPECT_EQ(mc->coin(), 13);
  EXPECT_TRUE(coin.IsEmpty());
  // Gives a late second contact time to show up as 14.
  RunFrames(4);
  EXPECT_EQ(mc->coin(), 13);
}

TEST_F(CoinTest, ACoinOnTheLargestCountKeepsItThere) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Starts at the limit, so a plain addition of one would overflow.
  mc->SetCoin(kMax);
  MakeCoin(Vec3(0.0f, 1.0f, 0.0f));
  MakeHero(Vec3(0.0f, 0.0f, 0.0f), 0);
  RunFrames(3);
  EXPECT_EQ(mc->coin(), kMax) << "held at the top, never wrapped to a negative count";
}

TEST_F(CoinTest, EachOfSeveralCoinsCountsOnce) {
  for (const float z : {20.0f, 21.0f, 22.0f}) MakeCoin(Vec3(0.0f, 1.0f, z));
  const Hero hero = MakeHero(Vec3(0.0f, 0.0f, -20.0f), 0);
  RunFrames(2);
  // Lands on the middle coin with the others one unit to either side, so a single move has to
  // collect all three.
  hero.carrier->transform()->SetPosition(Vec3(0.0f, 0.0f, 21.0f));
  RunFrames(2);
  EXPECT_EQ(mc->coin(), 3);
}

TEST_F(CoinTest, OnlyTheHeroPicksCoinsUp) {
  const Ref<Coin> coin = MakeCoin(Vec3(0.0f, 1.0f, 5.0f));
  GameObject* cubeNearby = platform::Instantiate(*cube, Vec3(0.0f, 1.0f, 5.0f), platform::Identity());
  // Kinematic, so the cube stays on the coin's spot for all the frames instead of falling away.
  cubeNearby->GetComponent<platform::Rigidbody>()->SetIsKinematic(true);
  RunFrames(3);
  EXPECT_FALSE(coin.IsEmpty());
  EXPECT_EQ(mc->coin(), 0);
}

TEST_F(CoinTest, ShiftedCoinsMoveSidewaysByAWholeNumberWithinFourUnits) {
  coinTemplate->GetComponent<Coin>()->eventID = 0;
  std::set<int> shifts;
  for (int i = 0; i < 80; ++i) {
    const float x = MakeCoin(Vec3(2.0f, 1.0f, 0.0f))->transform()->position().x;
    const float shift = x - 2.0f;
    EXPECT_FLOAT_EQ(shift, std::round(shift));
    // x - a for a drawn from [-4, 4): from -3 to +4.
    EXPECT_GE(shift, -3.0f);
    EXPECT_LE(shift, 4.0f);
    shifts.insert(static_cast<int>(shift));
  }
  // The whole numbers from -3 to 4 are eight values. If they are equally likely, 80 draws miss a
  // given one with a chance of (7/8)^80, about 0.00002, so all eight can be expected.
  EXPECT_EQ(shifts.size(), 8u);
  EXPECT_EQ(MakeCoin(Vec3(2.0f, 1.0f, 0.0f))->transform()->position().z, 0.0f);
}

TEST_F(CoinTest, LockedCoinHidesItsModelAndEveryCoinSpins) {
  coinTemplate->GetComponent<Coin>()->isLock = true;
  Coin* locked = MakeCoin(Vec3(0.0f));
  EXPECT_FALSE(locked->coinObj->activeSelf());
  coinTemplate->GetComponent<Coin>()->isLock = false;
  Coin* shown = MakeCoin(Vec3(5.0f, 0.0f, 0.0f));
  EXPECT_TRUE(shown->coinObj->activeSelf());
  RunFrames(6);  // 0.1 s at 300 degrees a second
  // Angle gives the size of the turn without its direction, so a spin either way passes.
  EXPECT_NEAR(platform::Angle(shown->coinObj->transform()->localRotation(), platform::Identity()), 30.0f, 0.05f);
}

TEST_F(CoinTest, DeleteComponentsRemovesTheCoinsBodyParts) {
  coinTemplate->AddComponent<platform::BoxCollider>();
  coinTemplate->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
  Coin* coin = MakeCoin(Vec3(0.0f));
  coin->DeleteCompenents();
  RunFrames(1);
  EXPECT_EQ(coin->GetComponent<platform::BoxCollider>(), nullptr);
  EXPECT_EQ(coin->GetComponent<platform::Rigidbody>(), nullptr);
  // The sphere collider has to survive: the call takes away the box collider and the rigidbody,
  // not every collider.
  EXPECT_NE(coin->GetComponent<platform::SphereCollider>(), nullptr);
}

}  // namespace
}  // namespace game
