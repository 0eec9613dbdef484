// The hero's contacts by tag: pads, cubes and bombs.

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/hero/BombRadius.h"
#include "game/levels/PathPart.h"
#include "game/track/Pixel.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/paths/PathComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/game/hero/HeroFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

// Checks how the hero reacts to the things it touches. Touch hands Body a contact built by hand,
// and the bomb tests call OnTriggerEnter themselves, so no objects have to meet in the physics
// world. Some effects show at once, such as the colour, the score and the selected camera; others,
// such as a used-up collider or the warning look, are checked after a step or a frame. MakePart
// and MakeCube build the touched objects, whose colours are indices into the fixture's palette,
// and BombTest adds a bomb under a holder.
class BodyContactTest : public testing::HeroFixture {
 protected:
  // The trail gets a shared material that the test keeps hold of, so a test can tell a tint on the
  // trail's own material from a change to the shared one.
  BodyContactTest() {
    SetState(States::Play);
    glow = std::make_unique<platform::Material>("Glow", platform::MaterialShader::Additive, platform::Rgba(1, 1, 1, 1));
    glow->SetColor("_TintColor", platform::Rgba(1, 1, 1, 0.5f));
    body->trail->SetSharedMaterial(glow.get());
  }

  // Plain pointers to scene objects. The camera is null unless the part was made with
  // followCamera.
  struct Part {
    PathPart* part;
    GameObject* pad;
    platform::Camera* camera;
  };
  // A track part of colour `color` with a pad tagged `tag` as its direct child.
  Part MakePart(const std::string& tag, int color, bool pipe = false, bool followCamera = false) {
    // The pad must sit directly under the object that carries PathPart, because Body refuses a pad
    // whose parent is not a track part.
    GameObject* root = Create("Part");
    PathPart* part = root->AddComponent<PathPart>();
    part->colorIdPart = color;
    // A contPipe is what makes this a pipe part. It has no path of its own yet; a test that needs
    // the tube to end adds one.
    if (pipe) part->contPipe = Create("contPipe", root->transform());
    platform::Camera* cam = nullptr;
    if (followCamera) {
      GameObject* c = Create("FollowCamera", root->transform());
      cam = c->AddComponent<platform::Camera>();
      // The follow camera starts switched off, so that finding it active later proves that the pad
      // turned it on.
      c->SetActive(false);
      part->followCamera = cam;
    }
    GameObject* pad = Create("Pad", root->transform());
    pad->SetTag(tag);
    pad->AddComponent<platform::BoxCollider>();
    return {part, pad, cam};
  }
  // A pixel cube whose box shows `material` (none: no renderer on the box).
  Pixel* MakeCube(platform::Material* material) {
    // The renderer goes on the child box and not on the cube, and objBox links the two. With a
    // null material the box has no renderer, which is the case of a cube without any colour to
    // compare.
    GameObject* cube = Create("Cube");
    cube->SetTag("tagPixel");
    GameObject* box = Create("Box", cube->transform());
    if (material) box->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
    Pixel* pixel = cube->AddComponent<Pixel>();
    pixel->objBox = box;
    return pixel;
  }
  // Fills in the object, its transform and its collider, and calls the handler straight away. The
  // effects that Body leaves to a later step still need Steps afterwards.
  void Touch(GameObject* other) {
    platform::Collision c;
    c.gameObject = other;
    c.transform = other->transform();
    c.collider = other->GetComponent<platform::Collider>();
    body->OnCollisionEnter(c);
  }
  // A used-up pad loses its collider while the object stays, so the pad pointer can still be
  // asked. Run a step first, as the tests do, for the removal to show.
  bool HasCollider(GameObject* pad) { return pad->GetComponent<platform::BoxCollider>() != nullptr; }
  const platform::Material* BodyMaterial() { return bodyMesh->GetComponent<platform::MeshRenderer>()->drawnMaterial(); }

  // Has to be a member: the trail was given a raw pointer to this material and goes on using it
  // after the constructor ends.
  std::unique_ptr<platform::Material> glow;
};

TEST_F(BodyContactTest, AJumpPadRecoloursCountsLaunchesAndIsUsedUp) {
  const Part p = MakePart("tagJump", 2);
  // The flag and the 40 degree turn below are set to values the pad must undo; left at rest, the
  // checks could pass without the pad doing anything.
  mc->isPerfect = true;
  bodyMesh->transform()->SetLocalRotation(platform::Euler(0, 40, 0));
  Touch(p.pad);
  EXPECT_EQ(body->colorIdBody, 2);
  EXPECT_EQ(BodyMaterial(), palette[2].get());
  EXPECT_EQ(body->trail->startColor, palette[2]->color);
  EXPECT_EQ(body->trail->endColor, palette[2]->color);
  EXPECT_FALSE(mc->isPerfect);
  EXPECT_EQ(mc->percentCounter(), 0) << "a part without a package counts zero";
  EXPECT_EQ(mc->counterPixel(), 0);
  EXPECT_TRUE(log().Contains("correct len...0"));
  EXPECT_TRUE(log().Contains("0 ...Jump... 0"));
  EXPECT_EQ(body->eventID, 1);
  EXPECT_FALSE(body->isPipe());
  EXPECT_LT(platform::Angle(bodyMesh->transform()->localRotation(), platform::Identity()), 1e-3f);
  // In these tests a leg's eventID is 2 once a jump pad is taken and 3 after the landing.
  for (Leg* leg : legs) EXPECT_EQ(leg->eventID, 2);
  Steps(1);
  EXPECT_FALSE(HasCollider(p.pad)) << "a pad works once";
  EXPECT_NEAR(Local().y, 0.46f + 0.8f, 1e-4f) << "the arc rises 0.8 a step";
}

TEST_F(BodyContactTest, TheJumpArcPassesEachPointThenLands) {
  Touch(MakePart("tagJump", 1).pad);
  float highest = 0.0f;
  int steps = 0;
  // The exact comparison works because a landing puts y on 0.46f itself. The hero also starts at
  // that height, so steps == 0 is needed to enter the loop at all.
  while (Local().y != 0.46f || steps == 0) {
    Steps(1);
    highest = std::max(highest, Local().y);
    // Ends the test at the hundredth step if the hero never lands, where the loop would otherwise
    // run forever.
    ASSERT_LT(++steps, 100);
  }
  // The peak is met exactly although 0.8 does not divide the way, since a step is cut short at an
  // arc point. The first stretch is 2.54 / 0.8, about 3.2, so 4 steps; a stretch of 2 units is
  // 2.5, so 3 steps.
  EXPECT_NEAR(highest, 5.0f, 1e-4f) << "the arc's highest point";
  // 0.46 -> 3 -> 5 -> 3 at 0.8 a step: 4 + 3 + 3 steps, landing on the last.
  EXPECT_EQ(steps, 10);
  for (Leg* leg : legs) EXPECT_EQ(leg->eventID, 3);
}

TEST_F(BodyContactTest, ALandingFarOutsideTheRoadComesThreeUnitsBack) {
  struct Case {
    float x, landed;
  };
  // The pull back is 3 units towards the middle: 9 gives 6 and -8.5 gives -5.5. At exactly 8 the
  // hero stays, so the limit itself still counts as near enough.
  for (const Case c : {Case{9.0f, 6.0f}, Case{-8.5f, -5.5f}, Case{8.0f, 8.0f}}) {
    SCOPED_TRACE(c.x);
    body->transform()->SetLocalPosition(Vec3(c.x, 0.46f, 0.0f));
    Touch(MakePart("tagJump", 0).pad);
    // Waits for the landing. The touch has just set the legs to 2, so a 3 left over from the
    // previous case cannot end the wait early.
    ASSERT_TRUE(RunUntil([&] { return legs[0]->eventID == 3; }, 100, 0.02));
    EXPECT_NEAR(Local().x, c.landed, 1e-4f);
  }
}

TEST_F(BodyContactTest, AJumpArcWithNoArcPointsLandsAtOnce) {
  for (GameObject* point : arcPoints) platform::Destroy(point);
  // Lets the destruction of the arc points take hold before the pad starts a jump.
  Steps(1);
  Touch(MakePart("tagJump", 0).pad);
  Steps(1);
  EXPECT_FLOAT_EQ(Local().y, 0.46f);
  for (Leg* leg : legs) EXPECT_EQ(leg->eventID, 3);
}

TEST_F(BodyContactTest, ASecondJumpPadWaitsForTheLandingButARotatingPadIsTaken) {
  Touch(MakePart("tagJump", 0).pad);
  const Part second = MakePart("tagJump", 1);
  // The first arc has not had a single step yet, so this pad arrives in mid-jump. It must change
  // nothing: it keeps its collider and the hero keeps colour 0.
  Touch(second.pad);
  Steps(1);
  EXPECT_TRUE(HasCollider(second.pad)) << "ignored while the arc runs";
  EXPECT_EQ(body->colorIdBody, 0);
  // The same moment with the other tag: a rotating pad is taken although the first arc is still
  // running.
  const Part rotating = MakePart("tagJumpRotate", 2);
  Touch(rotating.pad);
  Steps(1);
  EXPECT_FALSE(HasCollider(rotating.pad));
  EXPECT_EQ(body->colorIdBody, 2);
  // A second rotating pad is ignored until the next pipe-mode write.
  const Part again = MakePart("tagJumpRotate", 1);
  Touch(again.pad);
  Steps(1);
  EXPECT_TRUE(HasCollider(again.pad));
}

TEST_F(BodyContactTest, APadOnAPipePartSwitchesPipeModeOn) {
  // The part's contPipe turns the mode on; a jump pad on a part without one leaves it off.
  Touch(MakePart("tagJump", 1, /*pipe=*/true).pad);
  EXPECT_TRUE(body->isPipe());
}

TEST_F(BodyContactTest, PastTheEndOfThePipeTheHeroStepsBackOntoTheRoad) {
  const Part p = MakePart("tagJump", 1, /*pipe=*/true);
  // The tube's axis, 5 below the road, from z 0 to 20.
  p.part->contPipe->AddComponent<platform::PathComponent>()->SetAnchors({Vec3(0, -5, 0), Vec3(0, -5, 20)});
  for (GameObject* point : arcPoints) platform::Destroy(point);  // land at once
  PointerDown(270, 300);
  Steps(1);
  Touch(p.pad);
  ASSERT_TRUE(body->isPipe());
  // The drag scale is 27 units to a screen width, so 100 pixels of 540 give 100 / 540 * 27 = 5
  // units.
  PointerMove(370, 300);  // 5 units to the right: down the side of the pipe
  Steps(5);
  ASSERT_TRUE(body->isPipe());
  // Measured in the carrier's space. A y this far below the road shows that the hero really
  // follows the curve round the pipe and has not just slid sideways.
  ASSERT_LT(carrier->transform()->InverseTransformPoint(body->transform()->position()).y, -0.5f);
  ASSERT_TRUE(RunUntil([&] { return !body->isPipe(); }, 60, 0.02)) << "pipe mode ends with the tube";
  EXPECT_GE(carrier->transform()->position().z, 19.9f);
  EXPECT_FLOAT_EQ(Local().y, 0.46f) << "back on the road";
  const float x = Local().x;
  EXPECT_GT(x, 2.0f);
  EXPECT_LE(x, 7.0f);
  Steps(3);
  EXPECT_NEAR(Local().x, x, 1e-4f) << "the resting finger keeps the hero where it stepped out";
  PointerMove(390, 300);
  Steps(1);
  // 20 pixels are one unit, counted from where the hero stepped out and held at the road's edge of
  // 7. If the drag still counted from the old press, the hero would jump here.
  EXPECT_NEAR(Local().x, std::min(x + 1.0f, 7.0f), 1e-4f);
}

TEST_F(BodyContactTest, ABounceRecoloursTheBodyTintsTheTrailsOwnMaterialAndSpinsForASecond) {
  const Part p = MakePart("tagBounce", 1, false, /*followCamera=*/true);
  // Off the road in both axes: a bounce brings y back to 0.46 but keeps x at 3, unlike a rounding
  // pad, which also centres the hero.
  body->transform()->SetLocalPosition(Vec3(3.0f, 2.0f, 0.0f));
  const platform::Rgba startBefore = body->trail->startColor;
  Touch(p.pad);
  EXPECT_EQ(body->colorIdBody, 1);
  EXPECT_EQ(BodyMaterial(), palette[1].get());
  EXPECT_EQ(body->trail->startColor, startBefore) << "the trail's own colours stay";
  // The tint is on the material the trail draws with, while glow keeps its colour. Writing to the
  // shared material instead would recolour whatever else uses it.
  EXPECT_EQ(body->trail->drawnMaterial()->GetColor("_TintColor"), palette[1]->color);
  EXPECT_EQ(glow->GetColor("_TintColor"), platform::Rgba(1, 1, 1, 0.5f)) << "the shared asset keeps its colour";
  EXPECT_NEAR(Local().x, 3.0f, 1e-5f);
  EXPECT_NEAR(Local().y, 0.46f, 1e-5f);
  EXPECT_TRUE(log().Contains("Bounce..."));
  // The body's eventID is 0 during the spin and goes back to 1 when the second is over.
  EXPECT_EQ(body->eventID, 0);
  EXPECT_FALSE(mainCamera->gameObject()->activeSelf());
  EXPECT_TRUE(p.camera->gameObject()->activeSelf());
  EXPECT_EQ(body->cameraSelect.Get(), p.camera);
  EXPECT_EQ(p.part->eventID, 1);
  Steps(25);  // 0.5 s: spinning, legs hidden
  EXPECT_GT(platform::Angle(spinner->transform()->localRotation(), platform::Identity()), 1.0f);
  for (Leg* leg : legs) EXPECT_EQ(leg->eventID, 4);
  // A step is 0.02 s, so 25 + 27 steps make 1.04 s, just past the end of the spin.
  Steps(27);  // past 1 s
  EXPECT_EQ(body->eventID, 1);
  EXPECT_LT(platform::Angle(spinner->transform()->localRotation(), platform::Identity()), 1e-3f);
  for (Leg* leg : legs) EXPECT_EQ(leg->eventID, 3);
}

TEST_F(BodyContactTest, ABounceOnAPartWithoutAFollowCameraKeepsTheMainCamera) {
  const Part p = MakePart("tagBounce", 2);
  Touch(p.pad);
  EXPECT_TRUE(mainCamera->gameObject()->activeSelf());
  // Without a follow camera there is nothing to switch to, so the selection stays empty and the
  // main camera must not be turned off.
  EXPECT_EQ(body->cameraSelect.Get(), nullptr);
  EXPECT_EQ(body->colorIdBody, 2);
}

TEST_F(BodyContactTest, ARoundingPadOnAPartWithoutAFollowCameraKeepsTheMainCamera) {
  const Part p = MakePart("tagJumpRound", 2);
  Touch(p.pad);
  EXPECT_TRUE(mainCamera->gameObject()->activeSelf());
  EXPECT_EQ(body->cameraSelect.Get(), nullptr);
  EXPECT_NEAR(Local().x, 0.0f, 1e-5f);
}

TEST_F(BodyContactTest, AJumpPadOnAPartWhosePackageHoldsNoGroupCountsZero) {
  const Part p = MakePart("tagJump", 1);
  // Unlike the parts in the other tests, this one has a contGroup, but an empty one, so the count
  // has to cope with a container that holds no group.
  p.part->contGroup = Create("contGroup", p.part->transform());
  p.part->SetGroupID(3);  // no run controller package template: nothing is created
  Touch(p.pad);
  EXPECT_EQ(mc->percentCounter(), 0);
  EXPECT_EQ(mc->counterPixel(), 0);
  EXPECT_EQ(body->colorIdBody, 1);
}

TEST_F(BodyContactTest, APipeWriteHandsTheViewBackToTheMainCamera) {
  const Part p = MakePart("tagBounce", 2, false, true);
  Touch(p.pad);
  // The part has no pipe, yet writing false still hands the view back: the write itself does it,
  // not a change from pipe to road.
  body->SetIsPipe(false);
  EXPECT_TRUE(mainCamera->gameObject()->activeSelf());
  EXPECT_FALSE(p.camera->gameObject()->activeSelf());
  EXPECT_EQ(body->cameraSelect.Get(), p.camera) << "the selection is kept";
}

TEST_F(BodyContactTest, ARoundingPadCentresTheHeroAndFreezesItsSidewaysSteering) {
  const Part p = MakePart("tagJumpRound", 1, false, true);
  // Starts off centre, so that x going to 0 can be seen.
  body->transform()->SetLocalPosition(Vec3(5.0f, 2.0f, 0.0f));
  Touch(p.pad);
  EXPECT_NEAR(Local().x, 0.0f, 1e-5f);
  EXPECT_NEAR(Local().y, 0.46f, 1e-5f);
  EXPECT_TRUE(log().Contains("Round..."));
  EXPECT_EQ(p.part->eventID, 2);
  EXPECT_EQ(body->colorIdBody, 1);
  EXPECT_FALSE(mainCamera->gameObject()->activeSelf());
  PointerDown(270, 300);
  Steps(1);
  PointerMove(370, 300);
  Steps(1);
  EXPECT_NEAR(Local().x, 0.0f, 1e-5f) << "steering frozen";
  // The drag is still tracked while the hero is held at 0, so the anchor runs 5 units ahead of it.
  EXPECT_NEAR(anchor->transform()->localPosition().x, 5.0f, 1e-4f) << "the anchor still follows the drag";
  // The next pad frees it.
  Touch(MakePart("tagJump", 0).pad);
  PointerMove(380, 300);
  Steps(1);
  // Once freed, the hero goes straight to the anchor: the 5 units dragged while frozen plus 10
  // pixels, or 0.5, make 5.5.
  EXPECT_NEAR(Local().x, 5.5f, 1e-4f);
}

TEST_F(BodyContactTest, APadWithoutATrackPartIsIgnoredWithALine) {
  GameObject* pad = Create("LoosePad");
  pad->SetTag("tagJump");
  pad->AddComponent<platform::BoxCollider>();
  Touch(pad);
  Steps(1);
  // A refused pad is not used up; its collider is still there after the step.
  EXPECT_TRUE(HasCollider(pad));
  EXPECT_TRUE(log().Contains("Body: the pad \"LoosePad\" is not a direct child of a track part"));
}

TEST_F(BodyContactTest, ACubeOfTheHerosColourScoresOnceAndIsListedEachTime) {
  Pixel* cube = MakeCube(palette[0].get());
  // The same cube is touched twice: the second contact must add no point, and the cube must stay
  // marked correct.
  Touch(cube->gameObject());
  Touch(cube->gameObject());
  EXPECT_EQ(mc->score(), 1);
  EXPECT_TRUE(cube->correct);
  EXPECT_FALSE(cube->isHit);
  Steps(1);
  EXPECT_TRUE(normalLook->activeSelf());
}

TEST_F(BodyContactTest, ACubeOnTheLargestScoreKeepsItThere) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // A matching cube adds one point, and adding one to the largest int is undefined behaviour in
  // C++, so the score must be held before the addition.
  mc->SetScore(kMax);
  Touch(MakeCube(palette[0].get())->gameObject());
  EXPECT_EQ(mc->score(), kMax) << "held at the top, never wrapped to a negative score";
}

// cubeColor is an index into the palette. The hero has colour 0 in these cases, so a cube of
// colour 0 is the one that matches.
struct CubeCase {
  const char* name;
  int cubeColor;  // -1: no renderer on the box
  bool matches;
};

class Cubes : public BodyContactTest, public ::testing::WithParamInterface<CubeCase> {};

TEST_P(Cubes, MatchByThePaletteMaterial) {
  // The sign is tested before the cast, because -1 turned into std::size_t would be a huge index.
  Pixel* cube = MakeCube(GetParam().cubeColor < 0 ? nullptr : palette[static_cast<std::size_t>(GetParam().cubeColor)].get());
  Pixel* second = MakeCube(GetParam().cubeColor < 0 ? nullptr : palette[static_cast<std::size_t>(GetParam().cubeColor)].get());
  Touch(cube->gameObject());
  Touch(second->gameObject());  // two contacts in the window keep a warning alive
  EXPECT_EQ(cube->correct, GetParam().matches);
  EXPECT_EQ(cube->isHit, !GetParam().matches);
  // Two different cubes at one point each give 2; the rule that a cube scores once applies to each
  // cube separately.
  EXPECT_EQ(mc->score(), GetParam().matches ? 2 : 0);
  Steps(1);
  EXPECT_EQ(warningLook->activeSelf(), !GetParam().matches);
  EXPECT_EQ(normalLook->activeSelf(), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Body, Cubes,
                         ::testing::Values(CubeCase{"SameColour", 0, true}, CubeCase{"OtherColour", 1, false},
                                           CubeCase{"NoRenderer", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyContactTest, ATintedCubeStillMatchesItsPaletteColour) {
  Pixel* cube = MakeCube(palette[0].get());
  // The box is now drawn white, but the match goes by the palette material it was given, so a tint
  // must not make the cube count as wrong.
  cube->objBox->GetComponent<platform::MeshRenderer>()->material()->color = platform::Rgba(1, 1, 1, 1);
  Touch(cube->gameObject());
  EXPECT_TRUE(cube->correct);
}

class BombTest : public BodyContactTest {
 protected:
  // Both templates must be on Body before a trigger is entered, as it makes the blast and the
  // effect from them. The bomb is a child of the holder, so the holder is still there to carry the
  // blast when the bomb is destroyed.
  BombTest() {
    blastTemplate = templates().CreateGameObject("BombRadius");
    blastTemplate->AddComponent<BombRadius>();
    effectTemplate = templates().CreateGameObject("BombBlast");
    body->prefBomb = blastTemplate;
    body->particlebomb = effectTemplate;
    holder = Create("BombHolder");
    holder->transform()->SetPosition(Vec3(0, 0, 30));
    volume = Create("Bomb", holder->transform());
    volume->SetTag("tagBomber");
    volume->transform()->SetPosition(Vec3(2, 3, 30));
    trigger = volume->AddComponent<platform::BoxCollider>();
    trigger->SetIsTrigger(true);
    // The hero, the bomb and the holder stand apart so that a test can tell which of them a blast
    // coordinate comes from.
    body->transform()->SetPosition(Vec3(1, 0.46f, 29));
  }
  // Plain pointers that the fixture does not own. After a hit, volume is stale once a frame has
  // run, which is why the tests then look for "Bomb" by name.
  GameObject* blastTemplate = nullptr;
  GameObject* effectTemplate = nullptr;
  GameObject* holder = nullptr;
  GameObject* volume = nullptr;
  platform::BoxCollider* trigger = nullptr;
};

TEST_F(BombTest, ABombStartsAGrowingBlastUnderItsHolderAndIsUsedUp) {
  body->OnTriggerEnter(*trigger);
  EXPECT_TRUE(log().Contains("bombo..."));
  for (Leg* leg : legs) EXPECT_EQ(leg->eventID, 3);
  // The bomb is still child 0 here, as it goes away later in the frame, so the new blast is child
  // 1.
  ASSERT_EQ(holder->transform()->childCount(), 2);
  GameObject* blast = holder->transform()->GetChild(1)->gameObject();
  auto* radius = blast->GetComponent<BombRadius>();
  ASSERT_NE(radius, nullptr);
  EXPECT_EQ(radius->eventID, 1);
  const Vec3 at = blast->transform()->position();
  // x is the hero's own, y is the trigger's 3 less 1, and z is the hero's 29 plus 4.
  EXPECT_NEAR(at.x, 1.0f, 1e-4f);
  EXPECT_NEAR(at.y, 2.0f, 1e-4f) << "one unit below the bomb's trigger";
  EXPECT_NEAR(at.z, 29.0f + 4.0f, 1e-4f) << "four units along its holder's z";
  RunFrames(1);
  EXPECT_EQ(GameObject::Find("Bomb"), nullptr) << "the bomb is gone";
  EXPECT_NE(GameObject::Find("BombBlast(Clone)"), nullptr) << "the explosion effect shows";
  RunFrames(70);
  EXPECT_EQ(GameObject::Find("BombBlast(Clone)"), nullptr) << "and is gone after a second";
}

TEST_F(BombTest, ASecondBombInTheSameHitWindowIsIgnored) {
  body->OnTriggerEnter(*trigger);
  GameObject* other = Create("Bomb2", holder->transform());
  other->SetTag("tagBomber");
  auto* otherTrigger = other->AddComponent<platform::BoxCollider>();
  otherTrigger->SetIsTrigger(true);
  // No step or frame runs between the two hits, so both fall in one window. The second bomb is
  // left whole and logs nothing.
  body->OnTriggerEnter(*otherTrigger);
  RunFrames(1);
  EXPECT_NE(GameObject::Find("Bomb2"), nullptr);
  EXPECT_EQ(log().Count("bombo..."), 1);
}

TEST_F(BombTest, OtherTriggersAreNotBombs) {
  // Everything but the tag is as in the blast test, so the tag alone decides that nothing happens.
  volume->SetTag("Untagged");
  body->OnTriggerEnter(*trigger);
  RunFrames(1);
  EXPECT_NE(GameObject::Find("Bomb"), nullptr);
}

}  // namespace
}  // namespace game
