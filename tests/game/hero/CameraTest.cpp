// The camera rig: background, glides, the pipe sway, the shake and the fever look.

#include <string>

#include <gtest/gtest.h>

#include "game/hero/CameraFollow.h"
#include "game/hero/CameraShake.h"
#include "game/hero/FeverLook.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSettings.h"
#include "tests/game/hero/HeroFixture.h"

namespace game {
namespace {

using platform::Vec3;

// Puts the main camera under the carrier at the run viewpoint and adds the component under test in
// the test body, so a test can choose the pose that the component first sees. Frames are then run
// and the camera's local position is compared, which leaves the carrier's own place out of the
// result. The fever look is tested here too, through the camera that the body has selected.
class CameraTest : public testing::HeroFixture {
 protected:
  CameraTest() {
    rig = mainCamera->transform();
    rig->SetParent(carrier->transform(), false);
    rig->SetLocalPosition(Vec3(0, 15, -18));
  }
  CameraFollow* AddFollow() { return mainCamera->gameObject()->AddComponent<CameraFollow>(); }
  platform::Transform* rig = nullptr;
};

TEST_F(CameraTest, EachRunTakesAPastelBackgroundAndAFogOfTheSameColour) {
  AddFollow();
  // The colour is read without running a frame, so it must be set by the time the component has
  // been added. Saturation is (max - min) / max: with a value of 0.9 and 0.3 saturation the
  // smallest channel is 0.63.
  const platform::Rgba c = mainCamera->backgroundColor;
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  EXPECT_NEAR(max, 0.9f, 1e-3f) << "value 0.9";
  EXPECT_NEAR((max - min) / max, 0.3f, 1e-3f) << "saturation 0.3";
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_TRUE(platform::RenderSettings::Current().fog);
  EXPECT_EQ(platform::RenderSettings::Current().fogColor, c);
}

// One glide: the event that starts it, where it ends, how far it moves in a frame and the event
// left afterwards.
struct GlideCase {
  const char* name;
  int eventID;
  Vec3 destination;
  float step;
  int eventAfter;
};

class Glides : public CameraTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(Glides, MoveByAFixedStepAFrameAndSnap) {
  rig->SetLocalPosition(Vec3(0, 15, -10));
  CameraFollow* cam = AddFollow();
  cam->eventID = GetParam().eventID;
  RunFrames(1);
  const float moved = platform::Distance(rig->localPosition(), Vec3(0, 15, -10));
  EXPECT_NEAR(moved, GetParam().step, 1e-4f);
  // The longer glide covers about 7.76 units at 0.6 a frame, 13 frames, so 60 more are ample. The
  // position is compared exactly because the last step must land on the destination instead of
  // stopping near it.
  RunFrames(60);
  EXPECT_EQ(rig->localPosition(), GetParam().destination);
  EXPECT_EQ(cam->eventID, GetParam().eventAfter);
}

INSTANTIATE_TEST_SUITE_P(Camera, Glides,
                         ::testing::Values(GlideCase{"ToTheRotateViewpointStays", 1, Vec3(0, 13, -17.5f), 0.6f, 1},
                                           GlideCase{"ToTheRunViewpointEnds", 2, Vec3(0, 15, -18), 0.7f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwayCase {
  const char* name;
  bool pipe;
  float heroX;
  float expectedX;  // where the camera settles (it starts at x 0)
};

class Sways : public CameraTest, public ::testing::WithParamInterface<SwayCase> {};

TEST_P(Sways, FollowTheHeroBeyondSixInPipeModeOnly) {
  AddFollow();
  // Needed before the hero is moved, because the sway positions derive from where the camera
  // stands at that time.
  RunFrames(1);  // the ranges are taken
  body->SetIsPipe(GetParam().pipe);
  for (int i = 0; i < 300; ++i) {
    // Set again before each frame so that the hero's x stays fixed while the camera settles.
    body->transform()->SetLocalPosition(Vec3(GetParam().heroX, 0.46f, 0.0f));
    RunFrames(1);
  }
  EXPECT_NEAR(rig->localPosition().x, GetParam().expectedX, 0.15f);
}

// Beyond 6 the camera settles where the two pulls of 0.05 a frame balance: between the right
// (or left) position and the middle, a little over halfway out.
INSTANTIATE_TEST_SUITE_P(Camera, Sways,
                         ::testing::Values(SwayCase{"RightInPipe", true, 6.5f, 4.9f},
                                           SwayCase{"LeftInPipe", true, -6.5f, -5.1f},
                                           SwayCase{"AtSixExactlyStaysInTheMiddle", true, 6.0f, 0.0f},
                                           SwayCase{"OutsidePipeNever", false, 6.5f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, AfterTheHeroIsGoneTheRangesFollowTheCameraAndTheSwayStops) {
  AddFollow();
  RunFrames(1);
  body->SetIsPipe(true);
  platform::Destroy(body->gameObject());
  RunFrames(1);
  // An x of 3 is off the middle, so a remaining pull to either side or back to the centre would
  // show within the 30 frames.
  rig->SetLocalPosition(Vec3(3, 15, -18));
  RunFrames(30);
  EXPECT_EQ(rig->localPosition(), Vec3(3, 15, -18));
}

TEST_F(CameraTest, AShakeJittersWithinItsAmountThenRestsExactly) {
  auto* shake = mainCamera->gameObject()->AddComponent<CameraShake>();
  const Vec3 rest = rig->localPosition();
  shake->ShakeCamera(0.5f, 0.2f);
  bool moved = false;
  for (int i = 0; i < 29; ++i) {
    RunFrames(1);
    // The distance is measured from the rest pose, so offsets that piled up from frame to frame
    // would break the limit. The small extra allows for float rounding.
    EXPECT_LE(platform::Distance(rig->localPosition(), rest), 0.2f + 1e-5f);
    // Gathered over the whole shake, since a single random offset could be close to nothing.
    moved = moved || rig->localPosition() != rest;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(shake->shaketrue);
  // These frames carry the shake past its 0.5 s. The exact comparison after them proves that no
  // offset is left behind.
  RunFrames(3);
  EXPECT_EQ(rig->localPosition(), rest);
  EXPECT_FALSE(shake->shaketrue);
}

TEST_F(CameraTest, AShakeOfNoDurationOnlyRestores) {
  auto* shake = mainCamera->gameObject()->AddComponent<CameraShake>();
  const Vec3 rest = rig->localPosition();
  // Moved after the component was added and before the shake is asked for. Returning to the
  // earlier position shows that the rest pose is not taken when ShakeCamera is called.
  rig->SetLocalPosition(rest + Vec3(1, 0, 0));
  shake->ShakeCamera(0.0f, 5.0f);
  RunFrames(1);
  EXPECT_EQ(rig->localPosition(), rest);
  EXPECT_FALSE(shake->shaketrue);
}

TEST_F(CameraTest, TheFeverLookFacesTheFirstSelectedCameraUntilItIsGone) {
  platform::GameObject* face = Create("Face", body->transform());
  face->AddComponent<FeverLook>();
  RunFrames(1);
  const platform::Quat still = face->transform()->rotation();
  platform::GameObject* a = Create("PartCamA");
  // The same height as the hero makes the direction to the camera purely +x, so forward.x is 1
  // when the face looks at it. The second camera mirrors this at -x.
  a->transform()->SetPosition(Vec3(30, 0.46f, 0));
  body->cameraSelect = a->AddComponent<platform::Camera>();
  RunFrames(1);
  EXPECT_NEAR(face->transform()->forward().x, 1.0f, 1e-3f);
  EXPECT_NE(face->transform()->rotation(), still);
  platform::GameObject* b = Create("PartCamB");
  b->transform()->SetPosition(Vec3(-30, 0.46f, 0));
  body->cameraSelect = b->AddComponent<platform::Camera>();
  RunFrames(1);
  EXPECT_NEAR(face->transform()->forward().x, 1.0f, 1e-3f) << "keeps the first camera";
  // The body still has the second camera selected, so once the first is gone the look can pick
  // that one up and turn to -x.
  platform::Destroy(a);
  RunFrames(2);
  EXPECT_NEAR(face->transform()->forward().x, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace game
