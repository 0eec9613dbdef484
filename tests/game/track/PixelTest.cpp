// Cubes of a burst block: their lifetime, the shrink of a hit cube and the break-up effect.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/track/PixelPool.h"
#include "platform/core/Object.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vec3;
using testing::TrackFixture;

// Cubes made here are copied straight from the template, outside a burst, so they are destroyed at
// their end instead of being parked. The tests hold them through Ref, which turns empty once its
// target is gone, where a raw pointer would dangle.
class PixelTest : public TrackFixture {
 protected:
  Pixel* MakeCube(const Vec3& at, float boxScale = 1.0f) {
    GameObject* made = platform::Instantiate(*cube, at, platform::Identity());
    // The scale goes on the inner box, not on the cube's root, because the box is what shrinks
    // after a hit.
    made->GetComponent<Pixel>()->objBox->transform()->SetLocalScale(Vec3(boxScale));
    // Without gravity the cube stays where it was put, so falling or landing cannot disturb a test
    // about time or scale.
    made->GetComponent<platform::Rigidbody>()->SetUseGravity(false);
    return made->GetComponent<Pixel>();
  }
};

TEST_F(PixelTest, CubeThatIsNeverHitIsGoneAfterItsLifetime) {
  const Ref<Pixel> pixel = MakeCube(Vec3(0.0f, 5.0f, 0.0f));
  // 1.5 s: 90 frames of 1/60 s; the cube sees its age reach 1.5 in the 90th.
  RunFrames(88);
  // 88 frames make 1.467 s and 91 make 1.517 s. Checking on both sides of the 90th frame leaves
  // room for rounding in the summed frame times.
  EXPECT_FALSE(pixel.IsEmpty());
  RunFrames(3);
  EXPECT_TRUE(pixel.IsEmpty());
}

TEST_F(PixelTest, LifetimeIsCountedInScaledTime) {
  const Ref<Pixel> pixel = MakeCube(Vec3(0.0f, 5.0f, 0.0f));
  RunFrames(30, 1.0 / 30.0);  // 1 s
  EXPECT_FALSE(pixel.IsEmpty());
  // The total is now 46 frames, or 1.533 s. A lifetime counted in frames would still have about
  // half its 90 frames left here.
  RunFrames(16, 1.0 / 30.0);
  EXPECT_TRUE(pixel.IsEmpty());
}

struct ShrinkCase {
  const char* name;
  float startScale;
  int framesToGo;  // frames after the hit until the cube is gone
};

class HitCubeShrinkTable : public PixelTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(HitCubeShrinkTable, ShrinksByATenthAFrameAndGoesBelowThreeTenths) {
  const ShrinkCase& c = GetParam();
  const Ref<Pixel> pixel = MakeCube(Vec3(0.0f, 5.0f, 0.0f), c.startScale);
  pixel->RunPixel();
  const Ref<GameObject> box = pixel->objBox;
  float last = c.startScale;
  // The loop stops one frame early, so the cube must survive every frame but the last. Even the
  // longest case takes only 0.35 s, well inside the 1.5 s lifetime, so it is the shrink that
  // removes the cube.
  for (int frame = 1; frame < c.framesToGo; ++frame) {
    RunFrames(1);
    ASSERT_FALSE(pixel.IsEmpty()) << "gone after " << frame << " frames";
    const Vec3 scale = box->transform()->localScale();
    // The uniform scale moves 0.1 in scale space a frame: 0.1 / sqrt(3) on each axis.
    EXPECT_NEAR(last - scale.x, 0.1f / std::sqrt(3.0f), 1e-4f) << frame;
    EXPECT_FLOAT_EQ(scale.x, scale.y);
    last = scale.x;
  }
  RunFrames(1);
  EXPECT_TRUE(pixel.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scales, HitCubeShrinkTable,
                         ::testing::Values(ShrinkCase{"template_scale_one", 1.0f, 13}, ShrinkCase{"half", 0.5f, 4},
                                           ShrinkCase{"large", 1.5f, 21}),
                         [](const ::testing::TestParamInfo<ShrinkCase>& info) { return std::string(info.param.name); });

TEST_F(PixelTest, BreakUpEffectShowsInTheCubesColourAndDeletesTheCubeAfterItsDelay) {
  GameObject* effect = templates().CreateGameObject("PsDestroy");
  effect->AddComponent<platform::ParticleSystem>();
  // CreatePS copies its effect from this template, so it must be assigned before the call.
  mc->prefPsDestroy = effect;
  Pixel* pixel = MakeCube(Vec3(4.0f, 2.0f, 9.0f));
  pixel->SetMatFill(palette[2].get());
  const Ref<Pixel> alive = pixel;
  pixel->CreatePS(0.5f);

  // Only the renderer is switched off. The cube object has to live on, because the effect is its
  // child and would go with it.
  EXPECT_FALSE(pixel->objBox->GetComponent<platform::MeshRenderer>()->enabled());
  GameObject* shown = pixel->objPS.Get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform()->parent(), pixel->transform());
  EXPECT_NEAR(platform::Distance(shown->transform()->position(), Vec3(4.0f, 2.0f, 9.0f)), 0.0f, 1e-4f);
  EXPECT_LT(platform::Angle(shown->transform()->rotation(), platform::Euler(-90.0f, 0.0f, 0.0f)), 0.01f);
  EXPECT_EQ(shown->GetComponent<platform::ParticleSystem>()->sharedMaterial(), palette[2].get());

  // The delay of 0.5 s is 30 frames: 28 are too few and 31 are enough. It ends far ahead of the
  // 1.5 s lifetime, so the removal comes from the delay.
  RunFrames(28);  // 0.47 s
  EXPECT_FALSE(alive.IsEmpty());
  RunFrames(3);
  EXPECT_TRUE(alive.IsEmpty());
}

TEST_F(PixelTest, PoppingCubeLiftsAndSpinsByItsSettings) {
  // The settings are written to the template before copying, and the velocities are read without
  // running a frame: the copy takes its lift and spin as it is created. Only the size of the spin
  // is bounded, not its axis.
  cube->GetComponent<Pixel>()->popSpeed = 3.0f;
  cube->GetComponent<Pixel>()->popSpin = 4.0f;
  GameObject* made = platform::Instantiate(*cube, Vec3(0.0f, 5.0f, 0.0f), platform::Identity());
  auto* body = made->GetComponent<platform::Rigidbody>();
  EXPECT_NEAR(body->velocity().y, 3.0f, 1e-4f);
  EXPECT_LE(glm::length(body->angularVelocity()), 4.0f + 1e-4f);
  EXPECT_GT(glm::length(body->angularVelocity()), 0.0f);
}

// ---- The cubes of bursts are kept for the next bursts ----

class PixelPoolTest : public PixelTest {
 protected:
  // The cubes `item` burst into, in creation order.
  static std::vector<Pixel*> Burst(ItemPixels& item) {
    item.CreatePixels();
    std::vector<Pixel*> out;
    const platform::Transform* t = item.contPixel->transform();
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject()->GetComponent<Pixel>());
    return out;
  }
  PixelPool& pool() { return PixelPool::Of(engine().scene()); }
};

TEST_F(PixelPoolTest, ABurstsCubesAreParkedAtTheEndOfTheirLifeAndTheNextBurstTakesThemBackAsNew) {
  ItemPixels* first = MakeBlock(Vec3(0.0f, 0.0f, 10.0f), 0, 1);
  ItemPixels* second = MakeBlock(Vec3(0.0f, 0.0f, 30.0f), 0, 2);
  const std::vector<Pixel*> made = Burst(*first);
  ASSERT_EQ(made.size(), 4u);
  RunFrames(1);
  platform::PhysicsWorld& world = platform::PhysicsWorld::Of(engine());
  // This count includes the first burst's four cubes and serves as the reference for both later
  // checks: four fewer while they are parked, the same again once they are reused.
  const int bodiesWithCubes = world.bodyCount();
  // One is hit, shrinks and breaks up; the others run out their 1.5 s.
  made[0]->correct = true;
  made[0]->RunPixel();
  GameObject* effect = templates().CreateGameObject("PsDestroy");
  effect->AddComponent<platform::ParticleSystem>();
  mc->prefPsDestroy = effect;
  // The 2 s delay outlasts the lifetime on purpose: age parks this cube at 1.5 s while its delayed
  // end is still pending.
  made[1]->CreatePS(2.0f);
  const Ref<GameObject> brokenUp = made[1]->objPS;
  RunFrames(91);

  EXPECT_TRUE(engine().FindObjectsOfType<Pixel>().empty()) << "no cube is left in the frame";
  EXPECT_EQ(pool().parkedCount(), 4u);
  EXPECT_EQ(world.bodyCount(), bodiesWithCubes - 4) << "parked cubes are out of the physics world";
  EXPECT_TRUE(brokenUp.IsEmpty()) << "the break-up effect goes when its cube is parked";
  // These raw pointers may still be followed because parking deactivates the cubes without
  // destroying them.
  for (Pixel* cube : made) EXPECT_FALSE(cube->gameObject()->activeInHierarchy());

  // The count is taken directly before the burst, after the effect template and both blocks exist,
  // so any difference could only come from the burst itself.
  const std::size_t objects = platform::Object::LiveCount();
  const std::vector<Pixel*> again = Burst(*second);
  EXPECT_EQ(platform::Object::LiveCount(), objects) << "the second burst makes no new objects";
  ASSERT_EQ(again.size(), 4u);
  for (Pixel* cube : again) {
    EXPECT_NE(std::find(made.begin(), made.end(), cube), made.end()) << "a parked cube comes back";
    EXPECT_TRUE(cube->gameObject()->activeInHierarchy());
    EXPECT_FALSE(cube->correct);
    EXPECT_FALSE(cube->isHit);
    // The first block used colour 1 and this one uses 2, so a material left over from the first
    // life would show up here.
    EXPECT_EQ(cube->matFill(), palette[2].get());
    EXPECT_FLOAT_EQ(cube->objBox->transform()->localScale().x, 1.0f) << "the shrink is undone";
    EXPECT_TRUE(cube->objBox->GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_EQ(cube->transform()->parent(), second->contPixel->transform());
    EXPECT_LT(std::abs(cube->transform()->position().z - 30.0f), 1.0f) << "it stands where the second block burst";
  }
  EXPECT_EQ(pool().parkedCount(), 0u);
  RunFrames(1);
  EXPECT_EQ(world.bodyCount(), bodiesWithCubes) << "back in the physics world";
  // A taken cube lives its whole 1.5 s again, and the broken-up cube's earlier delayed end
  // (due 2 s after its break-up, in the middle of its second life) no longer reaches it.
  RunFrames(85);
  // The second life is 86 frames old, or 1.433 s. The old delayed end fell due about 29 frames
  // into it, so four living cubes show that it was dropped.
  EXPECT_EQ(engine().FindObjectsOfType<Pixel>().size(), 4u);
  RunFrames(6);
  EXPECT_TRUE(engine().FindObjectsOfType<Pixel>().empty());
  EXPECT_EQ(pool().parkedCount(), 4u);
}

TEST_F(PixelPoolTest, CubesThatLeaveWithTheirBlockOrOutsideABurstAreDestroyed) {
  ItemPixels* item = MakeBlock(Vec3(0.0f, 0.0f, 10.0f), 0, 1);
  const std::vector<Pixel*> made = Burst(*item);
  const Ref<Pixel> withBlock = made[0];
  // The block is destroyed before its cubes reach their end of life, so they go with it and never
  // get to the pool.
  platform::Destroy(item->gameObject());
  const Ref<Pixel> alone = MakeCube(Vec3(0.0f, 5.0f, 40.0f));
  RunFrames(92);
  EXPECT_TRUE(withBlock.IsEmpty());
  EXPECT_TRUE(alone.IsEmpty()) << "a cube copied outside a burst has no pool";
  EXPECT_EQ(pool().parkedCount(), 0u);
}

TEST_F(PixelPoolTest, ACubeDestroyedWhileParkedIsPassedOverAndANewOneIsMade) {
  ItemPixels* first = MakeBlock(Vec3(0.0f, 0.0f, 10.0f), 0, 1);
  const std::vector<Pixel*> made = Burst(*first);
  RunFrames(92);
  ASSERT_EQ(pool().parkedCount(), 4u);
  platform::Destroy(made[0]->gameObject());
  RunFrames(1);
  // The pool notices that a parked cube was destroyed elsewhere and leaves it out of the count.
  EXPECT_EQ(pool().parkedCount(), 3u);
  const std::vector<Pixel*> again = Burst(*MakeBlock(Vec3(0.0f, 0.0f, 30.0f), 0, 1));
  // A burst of four takes the three remaining cubes and makes one new, which empties the pool.
  EXPECT_EQ(again.size(), 4u);
  EXPECT_EQ(pool().parkedCount(), 0u);
}

}  // namespace
}  // namespace game
