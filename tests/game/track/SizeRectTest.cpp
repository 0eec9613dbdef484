// A block's rectangle meets the hero or a blast: the burst into cubes and the run's counters.

#include <gtest/gtest.h>

#include "platform/physics/SphereCollider.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;
using testing::TrackFixture;

// These tests put blocks built by the track fixture in the way of a hero, a blast or some other
// collider, run frames so that physics sees the contact, and then read the outcome. A burst shows
// as children of the block's cube container, which is empty until then. Its effect on the run
// shows in the two counters of the shared controller `mc`, so a test that counts sets its starting
// values before contact. Colours are indices into the fixture's palette, and the hero's index is
// compared with the block's.
class SizeRectTest : public TrackFixture {
 protected:
  // Moves the hero's carrier to `at` and runs long enough for a fixed step to see it.
  void MoveHero(const Hero& hero, const Vec3& at) {
    // The collider is a child of the carrier, so moving the carrier brings the capsule along at
    // its own offset of 0.46 in height.
    hero.carrier->transform()->SetPosition(at);
    RunFrames(2);
  }
  static int CubeCount(const ItemPixels& item) { return item.contPixel->transform()->childCount(); }
};

// The changes are relative to the starting values of 7 and 40 that the test sets: -1 and 1 mean 6
// and 41 afterwards.
struct CounterCase {
  const char* name;
  int blockColor;
  int heroColor;
  int pixelChange;  // counterPixel after minus before
  int feverChange;  // counterFever after minus before
};

class HeroEntersBlockTable : public SizeRectTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(HeroEntersBlockTable, BurstsIntoCubesOfItsColourAndCountsByTheRule) {
  const CounterCase& c = GetParam();
  MakeFloor();
  ItemPixels* item = MakeBlock(Vec3(0.0f, 0.0f, 20.0f), 1, c.blockColor);
  const Hero hero = MakeHero(Vec3(0.0f, 0.0f, 0.0f), c.heroColor);
  // Both counters start above zero, so a step down shows as well as a step up.
  mc->SetCounterPixel(7);
  mc->SetCounterFever(40);
  // The hero's capsule reaches 2.5 from z = 0 and the block is centred at z = 20, so these frames
  // prove that nothing bursts before contact.
  RunFrames(2);
  EXPECT_EQ(CubeCount(*item), 0);

  MoveHero(hero, Vec3(0.0f, 0.0f, 20.0f));
  ASSERT_EQ(CubeCount(*item), 5);  // a wide block of depth 1.2
  const platform::Transform* cubes = item->contPixel->transform();
  for (int i = 0; i < cubes->childCount(); ++i) {
    const auto* pixel = cubes->GetChild(i)->gameObject()->GetComponent<Pixel>();
    ASSERT_NE(pixel, nullptr);
    // The pointers are compared: a cube must use the palette's own material, not one that merely
    // looks the same.
    EXPECT_EQ(pixel->matFill(), palette[static_cast<std::size_t>(c.blockColor)].get()) << i;
    EXPECT_TRUE(pixel->gameObject()->CompareTag("tagPixel"));
  }
  EXPECT_EQ(mc->counterPixel(), 7 + c.pixelChange);
  EXPECT_EQ(mc->counterFever(), 40 + c.feverChange);
  // The rectangle has lost its trigger and its look; the block itself stays.
  EXPECT_EQ(item->objSizeRect->GetComponent<platform::BoxCollider>(), nullptr);
  EXPECT_EQ(item->objSizeRect->GetComponent<platform::MeshRenderer>(), nullptr);

  // Leaving and entering again changes nothing.
  MoveHero(hero, Vec3(0.0f, 0.0f, -20.0f));
  // The second entry finds no trigger on the rectangle, which is what keeps a block from being
  // counted twice.
  MoveHero(hero, Vec3(0.0f, 0.0f, 20.0f));
  EXPECT_EQ(CubeCount(*item), 5);
  EXPECT_EQ(mc->counterPixel(), 7 + c.pixelChange);
  EXPECT_EQ(mc->counterFever(), 40 + c.feverChange);
}

// A match takes one from the pixel counter and adds one to fever (7 to 6, 40 to 41); a mismatch
// leaves pixels alone and takes one from fever (40 to 39). The cases with index 0 make sure that
// the first palette entry counts as a colour like the others.
INSTANTIATE_TEST_SUITE_P(Colours, HeroEntersBlockTable,
                         ::testing::Values(CounterCase{"own_colour", 1, 1, -1, 1}, CounterCase{"other_colour", 1, 2, 0, -1},
                                           CounterCase{"colour_zero_against_two", 0, 2, 0, -1},
                                           CounterCase{"own_colour_zero", 0, 0, -1, 1}),
                         [](const ::testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

TEST_F(SizeRectTest, SeveralBlocksInOneStepEachCountOnce) {
  // Three narrow blocks side by side across the road, entered in the same step.
  std::vector<ItemPixels*> items;
  // Only the block at x = -5 gets colour 2; the other two share colour 0 with the hero, which
  // gives two matches and one mismatch.
  for (const float x : {-5.0f, 0.0f, 5.0f}) items.push_back(MakeBlock(Vec3(x, 0.0f, 20.0f), 0, x < 0.0f ? 2 : 0));
  const Hero hero = MakeHero(Vec3(0.0f, 0.0f, 0.0f), 0);
  GameObject* wide = hero.collider;
  // With a radius of 6 the capsule covers the block centres at -5, 0 and 5 together; the fixture's
  // 2.5 would not reach the outer two.
  wide->GetComponent<platform::CapsuleCollider>()->SetRadius(6.0f);
  mc->SetCounterPixel(2);
  MoveHero(hero, Vec3(0.0f, 0.0f, 20.0f));
  for (const ItemPixels* item : items) EXPECT_EQ(CubeCount(*item), 4);
  // Two matches bring 2 down to exactly 0, so a block counted twice or missed would show.
  EXPECT_EQ(mc->counterPixel(), 0);
  EXPECT_EQ(mc->counterFever(), 1 + 1 - 1);
}

TEST_F(SizeRectTest, BlastBurstsTheBlockWithoutCounting) {
  ItemPixels* item = MakeBlock(Vec3(0.0f, 0.0f, 20.0f), 0, 1);
  mc->SetCounterPixel(3);
  mc->SetCounterFever(10);
  GameObject* blast = Create("BombRadius");
  blast->SetTag("tagBombRange");
  // The blast starts 40 units beyond the block, so the burst comes from its later move and not
  // from where it was created.
  blast->transform()->SetPosition(Vec3(0.0f, 0.0f, 60.0f));
  blast->AddComponent<platform::SphereCollider>()->SetIsTrigger(true);
  blast->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
  RunFrames(2);
  blast->transform()->SetPosition(Vec3(0.0f, 0.0f, 20.0f));
  RunFrames(2);
  EXPECT_EQ(CubeCount(*item), 4);
  EXPECT_EQ(mc->counterPixel(), 3);
  EXPECT_EQ(mc->counterFever(), 10);
}

TEST_F(SizeRectTest, OtherCollidersLeaveTheBlockWhole) {
  ItemPixels* item = MakeBlock(Vec3(0.0f, 0.0f, 20.0f), 0, 1);
  GameObject* stranger = Create("Stranger");
  // Burst cubes carry this same tag, so a cube that touches a neighbouring block must not set it
  // off.
  stranger->SetTag("tagPixel");
  stranger->transform()->SetPosition(Vec3(0.0f, 0.0f, 20.0f));
  stranger->AddComponent<platform::SphereCollider>();
  stranger->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
  RunFrames(3);
  EXPECT_EQ(CubeCount(*item), 0);
  EXPECT_NE(item->objSizeRect->GetComponent<platform::BoxCollider>(), nullptr);
}

TEST_F(SizeRectTest, HeroWithoutACarrierIsReportedAndTheBlockStaysWhole) {
  ItemPixels* item = MakeBlock(Vec3(0.0f, 0.0f, 20.0f), 0, 1);
  // This object has the hero's tag but no parent with a Follow, so there is no way from it to a
  // body colour to compare with the block's.
  GameObject* lone = Create("Hero");
  lone->SetTag("Player");
  lone->transform()->SetPosition(Vec3(0.0f, 0.0f, 20.0f));
  lone->AddComponent<platform::SphereCollider>();
  lone->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
  RunFrames(3);
  EXPECT_EQ(CubeCount(*item), 0);
  EXPECT_EQ(mc->counterFever(), 0);
  bool reported = false;
  for (const std::string& line : log().lines()) reported = reported || line.find("the block stays whole") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(SizeRectTest, TrashRectRemovesTheWholeBlock) {
  ItemPixels* item = MakeBlock(Vec3(0.0f), 0, 1);
  // The reference is taken on the block's root, not on the rectangle, and can still be asked after
  // the object is gone, when `item` may no longer be used.
  platform::Ref<GameObject> whole = item->gameObject();
  item->objSizeRect->GetComponent<SizeRect>()->TrashRect();
  RunFrames(1);
  EXPECT_TRUE(whole.IsEmpty());
}

}  // namespace
}  // namespace game
