// The hero as the game's scene holds it: the template's wiring, and recolouring that never
// reaches the shared materials, across a scene reload.

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/hero/Body.h"
#include "game/hero/BombPoint.h"
#include "game/hero/BombRadius.h"
#include "game/hero/Dead.h"
#include "game/hero/Trash.h"
#include "game/hero/CameraFollow.h"
#include "game/hero/Follow.h"
#include "game/levels/LevelGenerate.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "platform/data/AssetStore.h"
#include "platform/math/Text.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;

// Checks the hero inside the loaded "Main" scene instead of a hand-built world. Each test starts
// from a scene that has already run two frames, then looks objects up by path or through the
// manager singletons. Some tests only read the wiring of the scene or of asset templates, while
// others drive the run with the pointer and the fever counter and measure what moved. The
// recolouring test takes snapshots of the material assets and compares them before and after a
// replay. The singletons are static, so they are cleared after each test.
class HeroSceneTest : public platform::testing::GameFixture {
 protected:
  // The assets must be loaded before the scene. A fatal assertion here makes the test framework
  // skip the test body, so tests can rely on the scene being there. The two frames let the scene's
  // objects run before anything is inspected.
  void SetUp() override {
    store = &LoadGameAssets();
    ASSERT_TRUE(engine().LoadSceneNow("Main"));
    RunFrames(2);
  }
  void TearDown() override {
    // These statics outlive the fixture, so without the resets the next test could begin with
    // references to objects of this test's scene.
    GameManager::_instance.Reset();
    LevelGenerate::_lg.Reset();
    MainController::_mc.Reset();
  }
  // Looks the hero up afresh on each call, so after a reload it returns the new body. It gives
  // null when the hero is not in the scene.
  Body* HeroBody() {
    GameObject* hero = GameObject::Find("HeroCarrier/Hero");
    return hero ? hero->GetComponent<Body>() : nullptr;
  }
  // Every material of the assets with its colours.
  std::map<std::string, std::string> MaterialColours() {
    std::map<std::string, std::string> out;
    const std::filesystem::path folder = std::filesystem::path(TINTRAIL_SOURCE_DIR) / "assets" / "materials";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().stem().string();
      const auto* m = store->FindAsset<platform::Material>("materials", name);
      // A file whose stem names no material in the store is left out, so the map holds only names
      // that resolved.
      if (!m) continue;
      std::string text = platform::FormatRgba(m->color);
      // The named colours go into the text along with the main colour, so a change to a tint such
      // as "_TintColor" also makes two snapshots differ.
      for (const auto& [key, value] : m->namedColors()) text += " " + key + "=" + platform::FormatRgba(value);
      out[name] = text;
    }
    return out;
  }
  platform::AssetStore* store = nullptr;
};

TEST_F(HeroSceneTest, TheHeroTemplateIsWiredAsTheGameNeedsIt) {
  GameObject* carrier = GameObject::Find("HeroCarrier");
  ASSERT_NE(carrier, nullptr);
  Follow* follow = carrier->GetComponent<Follow>();
  ASSERT_NE(follow, nullptr);
  Body* body = HeroBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(follow->body.Get(), body);
  EXPECT_TRUE(body->CompareTag("Player"));
  EXPECT_EQ(body->transform()->parent(), carrier->transform()) << "a direct child of the carrier";
  EXPECT_FLOAT_EQ(body->transform()->localPosition().y, 0.46f);
  ASSERT_NE(body->GetComponent<platform::Rigidbody>(), nullptr);
  EXPECT_TRUE(body->GetComponent<platform::Rigidbody>()->isKinematic());
  EXPECT_FLOAT_EQ(body->GetComponent<platform::CapsuleCollider>()->radius(), 2.5f);
  EXPECT_EQ(MainController::Instance()->player.Get(), follow);

  platform::Camera* main = platform::Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(body->camreaMain.Get(), main);
  EXPECT_TRUE(main->transform()->IsChildOf(carrier->transform())) << "the rig moves with the carrier";
  EXPECT_NE(main->GetComponent<CameraFollow>(), nullptr);
  // The run heads along +z, so a negative z with a positive y places the camera behind and above.
  const platform::Vec3 rig = main->transform()->localPosition();
  EXPECT_LT(rig.z, 0.0f);
  EXPECT_GT(rig.y, 0.0f);

  ASSERT_NE(body->pathCurve.Get(), nullptr);
  EXPECT_EQ(body->pathCurve->transform()->parent(), carrier->transform());
  // The half circle over a pipe of radius 8.
  EXPECT_NEAR(body->pathCurve->path().length(), 8.0f * 3.14159265f, 0.05f);
  EXPECT_NE(body->objCurve.Get(), nullptr);
  EXPECT_EQ(body->contLeg->transform()->childCount(), 8);
  EXPECT_EQ(body->objJump->transform()->childCount(), 3);
  EXPECT_NE(body->objBody->GetComponent<platform::MeshRenderer>(), nullptr);
  EXPECT_FALSE(body->objBodyWarning->activeSelf());
  EXPECT_TRUE(body->objBodyNormal->activeSelf());
  EXPECT_NE(body->trail.Get(), nullptr);
  EXPECT_NE(body->prefBomb.Get(), nullptr);
  EXPECT_NE(MainController::Instance()->prefHeroDestroy.Get(), nullptr);
  EXPECT_NE(MainController::Instance()->prefJumpPS.Get(), nullptr);
  EXPECT_NE(MainController::Instance()->prefPsDestroy.Get(), nullptr) << "the break-up effect a cube shows";
}

TEST_F(HeroSceneTest, FeverWidensTheRigsCameraAndItsEndBringsItBack) {
  GameManager::Instance()->SetState(States::Play);
  platform::Camera* main = platform::Camera::main();
  ASSERT_NE(main, nullptr);
  MainController* mc = MainController::Instance();
  // Climbs to 100 one point at a time, as a run would, and fever must be on once the count is
  // reached.
  for (int i = 0; i < 100; ++i) mc->SetCounterFever(mc->counterFever() + 1);
  ASSERT_TRUE(mc->isFever);
  RunFrames(60);
  EXPECT_GT(main->fieldOfView, 130.0f) << "the hero's main camera is the one fever widens";
  // The wiring test expects a radius of 2.5 at rest, so the collider must have grown to nearly
  // three times that.
  EXPECT_GT(HeroBody()->GetComponent<platform::CapsuleCollider>()->radius(), 7.0f);
  ASSERT_TRUE(RunUntil([&] { return !mc->isFever; }, 5 * 60));
  // The comparison is exact, so the camera has to land on 110 within four seconds and not merely
  // approach it.
  EXPECT_TRUE(RunUntil([&] { return main->fieldOfView == 110.0f; }, 4 * 60)) << main->fieldOfView;
}

TEST_F(HeroSceneTest, TheSpeedLinesAndTheRunParticlesTravelWithTheHero) {
  MainController* mc = MainController::Instance();
  ASSERT_NE(mc->speedEffect.Get(), nullptr);
  ASSERT_NE(mc->particleSystem.Get(), nullptr);
  platform::Transform* lines = mc->speedEffect->transform();
  platform::Transform* particles = mc->particleSystem->transform();
  platform::Transform* carrier = GameObject::Find("HeroCarrier")->transform();
  Body* body = HeroBody();
  ASSERT_NE(body, nullptr);
  const platform::Vec3 start = carrier->position();

  // Run for a second, steering four units to the right after the first half.
  GameManager::Instance()->SetState(States::Play);
  PointerDown(270, 400);
  RunFrames(30);
  // The screen's width stands for 27 world units, so four units are 4 * width / 27 pixels; on a
  // screen 540 pixels wide that is 80, a move from 270 to 350.
  PointerMove(270 + 4.0f * platform::Screen::width() / 27.0f, 400);
  RunFrames(30);
  ASSERT_GT(carrier->position().z - start.z, 20.0f) << "the hero ran";
  ASSERT_GT(body->transform()->localPosition().x, 3.0f) << "and steered";
  // One unit along the body's own y axis. Applying the rotation keeps the expected point right
  // when the body is tilted.
  const platform::Vec3 underHero = body->transform()->position() + body->transform()->rotation() * platform::Vec3(0, 1, 0);
  EXPECT_LT(platform::Distance(particles->position(), underHero), 1e-3f) << "the run particles are at the hero body";

  // Fever shows the speed lines ahead of the carrier at once, and they keep their place.
  mc->SetCounterFever(99);
  // No frame runs between this call and the next check, so the effect must be switched on inside
  // the call itself.
  mc->SetCounterFever(100);
  ASSERT_TRUE(mc->speedEffect->activeSelf());
  // Measured in the carrier's frame, six up and thirty ahead, so the check does not depend on how
  // far the hero has run.
  EXPECT_LT(platform::Distance(carrier->InverseTransformPoint(lines->position()), platform::Vec3(0, 6, 30)), 1e-3f);
  const platform::Vec3 shown = lines->position();
  RunFrames(20);
  // The world position must advance while the local offset stays the same; together the two checks
  // show that the lines travel with the carrier.
  EXPECT_GT(lines->position().z - shown.z, 10.0f);
  EXPECT_LT(platform::Distance(carrier->InverseTransformPoint(lines->position()), platform::Vec3(0, 6, 30)), 1e-3f);

  // Once the hero body is gone the run particles stay where it was.
  platform::Destroy(body->gameObject());
  // Lets the destruction take effect before the resting place is recorded.
  RunFrames(1);
  const platform::Vec3 left = particles->position();
  RunFrames(10);
  EXPECT_EQ(particles->position(), left);
}

TEST_F(HeroSceneTest, RecolouringNeverReachesTheSharedMaterialsAcrossAReload) {
  const auto before = MaterialColours();
  // Guards the comparisons below: if "Trail" were absent from the snapshot, they would pass
  // without covering the material being tinted.
  ASSERT_GT(before.count("Trail"), 0u);
  Body* body = HeroBody();
  ASSERT_NE(body, nullptr);
  // A bounce pad of colour 1 (the trail's tint) and the warning look's flashing.
  GameObject* part = engine().scene().CreateGameObject("TestPart");
  part->AddComponent<PathPart>()->colorIdPart = 1;
  GameObject* pad = engine().scene().CreateGameObject("Pad", part->transform());
  pad->SetTag("tagBounce");
  pad->AddComponent<platform::BoxCollider>();
  // The contact is handed straight to the body, so no physics step is needed to bring the hero and
  // the pad together.
  platform::Collision c;
  c.gameObject = pad;
  c.transform = pad->transform();
  body->OnCollisionEnter(c);
  // The tint must show on the material the trail draws with, while the snapshot taken later shows
  // that the shared one kept its colours.
  EXPECT_EQ(body->trail->drawnMaterial()->GetColor("_TintColor"),
            store->FindAsset<platform::Material>("materials", "Blue")->color);
  body->objBodyWarning->SetActive(true);
  RunFrames(20);
  EXPECT_EQ(MaterialColours(), before) << "nothing shared changed during the run";

  // The reference is tested after the replay to learn whether the old body is gone; the raw
  // pointer must not be used past that point.
  const platform::Ref<Body> old(body);
  GameManager::Instance()->Replay();
  RunFrames(2);
  EXPECT_FALSE(old) << "the reload made a new hero";
  EXPECT_EQ(MaterialColours(), before);
  Body* fresh = HeroBody();
  ASSERT_NE(fresh, nullptr);
  // The new trail must draw with the shared asset itself, so no tint from the previous run carries
  // over.
  EXPECT_FALSE(fresh->trail->hasMaterialInstance());
  EXPECT_EQ(fresh->trail->drawnMaterial(), store->FindAsset<platform::Material>("materials", "Trail"));
  EXPECT_EQ(fresh->objBody->GetComponent<platform::MeshRenderer>()->drawnMaterial()->name(), "Pink");
}

TEST_F(HeroSceneTest, EveryTrackPartCleansUpBelowItselfAndEveryPipeHasADeathVolumeBelow) {
  for (int i = 0; i < 22; ++i) {
    // Single digits are padded, giving Track00 to Track21. The templates are inspected directly in
    // the store, without placing them in the scene.
    const std::string name = std::string("templates/trackparts/Track") + (i < 10 ? "0" : "") + std::to_string(i);
    SCOPED_TRACE(name);
    GameObject* part = store->FindTemplate(name);
    ASSERT_NE(part, nullptr);
    const PathPart* pathPart = part->GetComponent<PathPart>();
    ASSERT_NE(pathPart, nullptr);
    platform::Transform* trash = part->transform()->Find("TrashVolume");
    ASSERT_NE(trash, nullptr);
    EXPECT_NE(trash->gameObject()->GetComponent<Trash>(), nullptr);
    EXPECT_TRUE(trash->gameObject()->GetComponent<platform::BoxCollider>()->isTrigger());
    EXPECT_LT(trash->localPosition().y, -10.0f) << "below the lowest lane of a pipe";
    platform::Transform* death = part->transform()->Find("DeathVolume");
    // The equality works both ways: a part with a pipe must have a death volume, and a part
    // without one must not.
    EXPECT_EQ(death != nullptr, static_cast<bool>(pathPart->contPipe));
    if (death) {
      EXPECT_NE(death->gameObject()->GetComponent<Dead>(), nullptr);
    }
  }
}

TEST_F(HeroSceneTest, ABombsTriggerIsTaggedForTheHeroAndItsBlastForTheBlocks) {
  GameObject* bomb = store->FindTemplate("templates/hero/Bomb");
  ASSERT_NE(bomb, nullptr);
  EXPECT_NE(bomb->GetComponent<BombPoint>(), nullptr);
  platform::Transform* volume = bomb->transform()->Find("Volume");
  ASSERT_NE(volume, nullptr);
  // The hero's contacts are told apart by tag, and a trigger with this tag is what the sound tests
  // use to set off the bomb effect.
  EXPECT_TRUE(volume->gameObject()->CompareTag("tagBomber"));
  EXPECT_TRUE(volume->gameObject()->GetComponent<platform::BoxCollider>()->isTrigger());
  GameObject* blast = store->FindTemplate("templates/hero/BombRadius");
  ASSERT_NE(blast, nullptr);
  EXPECT_TRUE(blast->CompareTag("tagBombRange"));
  EXPECT_NE(blast->GetComponent<BombRadius>(), nullptr);
  EXPECT_TRUE(blast->GetComponent<platform::BoxCollider>()->isTrigger());
  ASSERT_NE(blast->GetComponent<platform::Rigidbody>(), nullptr);
  EXPECT_TRUE(blast->GetComponent<platform::Rigidbody>()->isKinematic()) << "so it meets the blocks' static triggers";
  GameObject* piercer = store->FindTemplate("templates/hero/Piercer");
  ASSERT_NE(piercer, nullptr);
  EXPECT_TRUE(piercer->GetComponent<platform::Rigidbody>()->isKinematic());
}

}  // namespace
}  // namespace game
