// Goals, hazards, the blast radius and the hero's destruction effect.

#include <string>

#include <gtest/gtest.h>

#include "game/flow/PanelManager.h"
#include "game/hero/BombRadius.h"
#include "game/hero/Dead.h"
#include "game/hero/Exit.h"
#include "game/hero/HeroDestroy.h"
#include "game/hero/Piercer.h"
#include "game/hero/Target.h"
#include "game/hero/Trash.h"
#include "game/track/ItemPixels.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/hero/HeroFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

// Puts the four panels in place and enters Play before each test, since an outcome is read both
// from the game state and from the panel shown. Hazards are mostly driven by calling
// OnTriggerEnter directly, which needs no physics contact; the death volume test goes through real
// physics steps instead.
class HazardTest : public testing::HeroFixture {
 protected:
  HazardTest() {
    AddPanels();
    SetState(States::Play);
  }
  // Dereferences the lookup unchecked, which holds because HeroFixture puts the capsule on the
  // same object as the body.
  platform::Collider& HeroCollider() { return *body->GetComponent<platform::CapsuleCollider>(); }
  // A pixel block with its rectangle collider tagged "tagItemPixels" as a direct child.
  platform::BoxCollider* Block(bool piercable) {
    // The block carries ItemPixels while its child carries the collider, so a hazard handed the
    // returned collider has to climb to the parent to find the block. Tests reach the block the
    // same way, through the collider's parent.
    GameObject* block = Create("Block");
    block->AddComponent<ItemPixels>()->isPiercer = piercable;
    GameObject* rect = Create("objSizeRect", block->transform());
    rect->SetTag("tagItemPixels");
    auto* box = rect->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    return box;
  }
};

TEST_F(HazardTest, TheHeroEnteringATargetCompletesTheLevelAtOnce) {
  GameObject* goal = Create("Target");
  Target* target = goal->AddComponent<Target>();
  target->OnTriggerEnter(HeroCollider());
  // The state is checked before any frame runs, so the call itself must end the run. The panels
  // are read only two frames later.
  EXPECT_TRUE(gm->CheckState(States::Completed));
  RunFrames(2);
  EXPECT_FALSE(Shown("HUDPanel"));
  EXPECT_TRUE(Shown("LevelCompletePanel"));
  EXPECT_FALSE(Shown("GameOverPanel"));
}

TEST_F(HazardTest, TheHeroEnteringDeadLosesTheRunAndStaysWhole) {
  GameObject* pit = Create("Dead");
  Dead* dead = pit->AddComponent<Dead>();
  dead->OnTriggerEnter(HeroCollider());
  EXPECT_TRUE(gm->CheckState(States::GameOver));
  RunFrames(2);
  EXPECT_FALSE(Shown("HUDPanel"));
  EXPECT_TRUE(Shown("GameOverPanel"));
  // Find sees active objects only, so this shows that the hero still exists and has not been
  // hidden either.
  EXPECT_NE(GameObject::Find("HeroCarrier/Hero"), nullptr);
}

// One order of the two triggers; `name` becomes the suffix of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct EndCase {
  const char* name;
  bool targetFirst;
};

class RunEndsOnce : public HazardTest, public ::testing::WithParamInterface<EndCase> {};

// Both triggers arrive with no frame between them, so the first has to settle the outcome before
// the second is handled. For DeadThenTarget, targetFirst is false: GameOver is expected, with
// LevelCompletePanel hidden and GameOverPanel shown.
TEST_P(RunEndsOnce, ASecondGoalOrHazardChangesNothing) {
  Target* target = Create("Target")->AddComponent<Target>();
  Dead* dead = Create("Dead")->AddComponent<Dead>();
  if (GetParam().targetFirst) {
    target->OnTriggerEnter(HeroCollider());
    dead->OnTriggerEnter(HeroCollider());
  } else {
    dead->OnTriggerEnter(HeroCollider());
    target->OnTriggerEnter(HeroCollider());
  }
  RunFrames(2);
  EXPECT_TRUE(gm->CheckState(GetParam().targetFirst ? States::Completed : States::GameOver));
  EXPECT_EQ(Shown("LevelCompletePanel"), GetParam().targetFirst);
  EXPECT_EQ(Shown("GameOverPanel"), !GetParam().targetFirst);
}

INSTANTIATE_TEST_SUITE_P(Hazards, RunEndsOnce,
                         ::testing::Values(EndCase{"TargetThenDead", true}, EndCase{"DeadThenTarget", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardTest, GoalsIgnoreAnythingButTheHero) {
  Target* target = Create("Target")->AddComponent<Target>();
  Dead* dead = Create("Dead")->AddComponent<Dead>();
  GameObject* cube = Create("Cube");
  // The cube differs from the hero in its tag, "tagPixel" instead of "Player", and in its collider
  // type.
  cube->SetTag("tagPixel");
  auto* box = cube->AddComponent<platform::BoxCollider>();
  target->OnTriggerEnter(*box);
  dead->OnTriggerEnter(*box);
  EXPECT_TRUE(gm->CheckState(States::Play));
}

TEST_F(HazardTest, AGoalWithoutAGameManagerDoesNothingButALine) {
  // The manager's object is the canvas, so its panel, level and score managers and the panels
  // below it go too. The frame that follows lets the destruction take effect before the goal looks
  // for a manager; `gm` must not be used after that.
  platform::Destroy(gm->gameObject());
  RunFrames(1);
  Create("Target")->AddComponent<Target>()->OnTriggerEnter(HeroCollider());
  EXPECT_TRUE(log().Contains("Target on \"Target\": no game manager with its panels; the run goes on"));
}

TEST_F(HazardTest, ARealContactDeliversTheHeroToADeathVolumeOnce) {
  GameObject* pit = Create("DeathVolume");
  // The box is 2 deep around z 6, so its near face is at z 5. The capsule's radius of 2.5 brings
  // the hero into contact while the carrier is still well short of 6, which the position check
  // below relies on.
  pit->transform()->SetPosition(Vec3(0, 0.46f, 6));
  pit->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
  pit->GetComponent<platform::BoxCollider>()->SetSize(Vec3(20, 4, 2));
  pit->AddComponent<Dead>();
  // A road of 200 units replaces the fixture's long one, and the path index is set again for the
  // new list.
  follow->listPaths = {StraightPath(Vec3(0, 0, 0), Vec3(0, 0, 200))};
  follow->SetIndexPaths(0);
  PointerDown(270, 300);
  // The wait is bounded at 120 frames of 0.02 s, or 2.4 s, so a contact that is missed fails the
  // test instead of hanging it.
  ASSERT_TRUE(RunUntil([&] { return gm->CheckState(States::GameOver); }, 120, 0.02));
  EXPECT_LT(carrier->transform()->position().z, 6.0f) << "the capsule's front touched the volume";
  const float z = carrier->transform()->position().z;
  Steps(5);
  EXPECT_FLOAT_EQ(carrier->transform()->position().z, z) << "the carrier stops outside Play";
}

TEST_F(HazardTest, ThePiercerRemovesPiercableBlocksAndIsUsedUpEitherWay) {
  struct Case {
    bool piercable;
  };
  // Both cases share one world, so each pass has to clear its own objects before the next one
  // starts.
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.piercable);
    platform::BoxCollider* rect = Block(c.piercable);
    GameObject* block = rect->transform()->parent()->gameObject();
    // A block hides itself until it is coloured, so it is followed by reference, not found by name.
    const platform::Ref<GameObject> held = block;
    Piercer* piercer = Create("Piercer")->AddComponent<Piercer>();
    piercer->OnTriggerEnter(*rect);
    RunFrames(1);
    EXPECT_EQ(GameObject::Find("Piercer"), nullptr);
    // The reference turns empty once the block is destroyed: a piercable block must be gone, one
    // that is not must remain, while the piercer is gone in both cases.
    EXPECT_EQ(!held.IsEmpty(), !c.piercable);
    // Only the block that survived may be destroyed here; in the piercable case `block` already
    // points at a removed object.
    if (!c.piercable) platform::Destroy(block);
    RunFrames(1);
  }
}

TEST_F(HazardTest, APiercerIgnoresOtherColliders) {
  Piercer* piercer = Create("Piercer")->AddComponent<Piercer>();
  piercer->OnTriggerEnter(HeroCollider());
  RunFrames(1);
  // Being used up depends on meeting a block: one that cannot be pierced still costs the piercer,
  // but the hero's capsule does not.
  EXPECT_NE(GameObject::Find("Piercer"), nullptr);
}

TEST_F(HazardTest, TrashRemovesWholeBlocksAndCubes) {
  Trash* trash = Create("Trash")->AddComponent<Trash>();
  platform::BoxCollider* rect = Block(true);
  const platform::Ref<GameObject> block = rect->transform()->parent()->gameObject();
  GameObject* cube = Create("Cube");
  cube->SetTag("tagPixel");
  auto* cubeBox = cube->AddComponent<platform::BoxCollider>();
  // The trash gets the child's collider, yet the parent block has to go. The hero is handed over
  // in the same frame, to show that clearing blocks and cubes does not take it along.
  trash->OnTriggerEnter(*rect);
  trash->OnTriggerEnter(*cubeBox);
  trash->OnTriggerEnter(HeroCollider());
  RunFrames(1);
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_EQ(GameObject::Find("Cube"), nullptr);
  EXPECT_NE(GameObject::Find("HeroCarrier/Hero"), nullptr);
  // Unlike the piercer, the trash outlives what it removes and can go on clearing.
  EXPECT_NE(GameObject::Find("Trash"), nullptr);
}

TEST_F(HazardTest, TheExitHidesItsEffectSwallowsBlocksAndShowsTheEffectOnRequest) {
  GameObject* root = Create("Exit");
  // The root stays inactive until objPS is assigned, so the exit wakes with its effect known and
  // can hide it. The check right after activation shows that no frame is needed for that.
  root->SetActive(false);
  GameObject* effect = Create("Confetti", root->transform());
  Exit* exit = root->AddComponent<Exit>();
  exit->objPS = effect;
  root->SetActive(true);
  EXPECT_FALSE(effect->activeSelf());
  // A block that cannot be pierced is used on purpose: the exit removes it all the same.
  platform::BoxCollider* rect = Block(false);
  const platform::Ref<GameObject> block = rect->transform()->parent()->gameObject();
  exit->OnTriggerEnter(*rect);
  RunFrames(1);
  EXPECT_TRUE(block.IsEmpty());
  exit->RunPS();
  EXPECT_TRUE(effect->activeSelf());
}

TEST_F(HazardTest, TheBlastGrowsByAStepAFrameToItsFullSize) {
  GameObject* blast = Create("Blast");
  blast->transform()->SetLocalScale(Vec3(5, 1, 5));
  auto* radius = blast->AddComponent<BombRadius>();
  RunFrames(3);
  EXPECT_EQ(blast->transform()->localScale(), Vec3(5, 1, 5)) << "idle until started";
  radius->eventID = 1;
  RunFrames(1);
  // Growth is measured as the distance between scales, not per axis: one frame covers 4.2 along
  // the diagonal, about 2.97 on x and on z.
  EXPECT_NEAR(platform::Distance(blast->transform()->localScale(), Vec3(5, 1, 5)), 4.2f, 1e-4f);
  // 40 units of growth along the diagonal of x and z: 56.6 / 4.2 = 14 frames.
  RunFrames(13);
  // Thirteen steps cover 54.6 of the 56.6 units, so the fourteenth has only about 2 left and must
  // stop exactly on the full size. Arrival also puts eventID back to 0.
  EXPECT_EQ(radius->eventID, 0);
  EXPECT_EQ(blast->transform()->localScale(), Vec3(45, 1, 45));
}

TEST_F(HazardTest, ABlastAlreadyAtFullSizeStopsOnItsFirstFrame) {
  GameObject* blast = Create("Blast");
  // The distance left is zero from the start, so arrival has to be noticed without a step being
  // taken.
  blast->transform()->SetLocalScale(Vec3(45, 1, 45));
  auto* radius = blast->AddComponent<BombRadius>();
  radius->eventID = 1;
  RunFrames(1);
  EXPECT_EQ(radius->eventID, 0);
}

// Builds on HeroFixture directly, so these tests stay in Waiting and have no panels; the effect is
// driven through Init alone.
class HeroDestroyTest : public testing::HeroFixture {
 protected:
  // The effect: `pieces` pieces with rigid bodies under "contPizza", an effect object.
  HeroDestroy* Make(int pieces) {
    GameObject* root = Create("HeroDestroy");
    // Kept inactive until contPizza and ppDestroy are assigned, so the component wakes with both
    // set and can hide the effect object.
    root->SetActive(false);
    GameObject* cont = Create("contPizza", root->transform());
    for (int i = 0; i < pieces; ++i) {
      GameObject* piece = Create("Piece", cont->transform());
      // Pieces sit one unit apart along x from -1, so three of them stand at -1, 0 and 1.
      piece->transform()->SetLocalPosition(Vec3(static_cast<float>(i) - 1.0f, 0.5f, 0.0f));
      piece->transform()->SetLocalScale(Vec3(1.0f, 0.6f, 1.0f));
      piece->AddComponent<platform::BoxCollider>();
      piece->AddComponent<platform::Rigidbody>();
    }
    GameObject* effect = Create("Burst", root->transform());
    auto* destroy = root->AddComponent<HeroDestroy>();
    destroy->contPizza = cont;
    destroy->ppDestroy = effect;
    root->SetActive(true);
    return destroy;
  }
};

TEST_F(HeroDestroyTest, PiecesTakeTheHerosWidthKeepTheirHeightAndFlyUp) {
  HeroDestroy* effect = Make(3);
  EXPECT_FALSE(effect->ppDestroy->activeSelf()) << "hidden until Init";
  effect->scaleXZ = 1.0f;  // a body mesh of x scale 2
  effect->Init();
  EXPECT_TRUE(effect->ppDestroy->activeSelf());
  platform::Transform* cont = effect->contPizza->transform();
  ASSERT_EQ(cont->childCount(), 3);
  // Only x and z follow scaleXZ; the height of 0.6 given in Make must come through unchanged.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cont->GetChild(i)->localScale(), Vec3(1.0f, 0.6f, 1.0f));
  Steps(1);
  for (int i = 0; i < 3; ++i) {
    const float vy = cont->GetChild(i)->gameObject()->GetComponent<platform::Rigidbody>()->velocity().y;
    // A force of 5 times kMinPush acting for one step of 0.02 s gives a body of mass 1 the
    // velocity on the right; the 0.5 taken off is slack.
    EXPECT_GT(vy, 5.0f * HeroDestroy::kMinPush * 0.02f - 0.5f) << "one step of the push lifts every piece";
  }
}

TEST_F(HeroDestroyTest, ScaleIsHalfTheBodyWidth) {
  HeroDestroy* effect = Make(2);
  effect->scaleXZ = 2.0f;
  effect->Init();
  // Reads the last of the two pieces, so scaling just the first would not pass.
  EXPECT_EQ(effect->contPizza->transform()->GetChild(1)->localScale(), Vec3(2.0f, 0.6f, 2.0f));
}

TEST_F(HeroDestroyTest, AContainerWithoutPiecesOnlyShowsTheEffect) {
  // With no children, Init has nothing to scale or push, and must still reach the step that shows
  // the effect.
  HeroDestroy* effect = Make(0);
  effect->Init();
  EXPECT_TRUE(effect->ppDestroy->activeSelf());
}

TEST_F(HeroDestroyTest, ThePiecesLiveUntilTheLevelGoes) {
  HeroDestroy* effect = Make(4);
  effect->scaleXZ = 1.0f;
  effect->Init();
  Steps(300);  // six seconds
  // The count is unchanged, so the effect runs no timer that removes its pieces within this time.
  EXPECT_EQ(effect->contPizza->transform()->childCount(), 4);
}

}  // namespace
}  // namespace game
