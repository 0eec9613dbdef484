// Camera: the main camera by tag, projection to the screen and rays back into the world.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

class CameraTest : public testing::EngineFixture {
 protected:
  CameraTest() { RegisterRender(engine().registry()); }

  // The default tag makes the camera a candidate for Camera::main(), so tests of other behaviour
  // need not pass one.
  Camera* MakeCamera(const std::string& name, const std::string& tag = "MainCamera") {
    GameObject* o = Create(name);
    o->SetTag(tag);
    return o->AddComponent<Camera>();
  }
};

// Camera::main() follows the current state instead of a choice made once: disabling a component,
// deactivating an object or changing a tag later each alters the answer. With several candidates
// the first one made wins, and with none the result is null, so callers must check it.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera("Overlay", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::main(), first);

  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  untagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), untagged);

  // The result is read after a frame has run, by which time the destroyed camera must no longer be
  // found.
  engine().Destroy(untagged->gameObject());
  RunFrames(1);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  Camera* c = MakeCamera("C");
  // Two cameras share depth 5 on either side of a lower one, so the test covers both the sorting
  // and the order of ties.
  a->depth = 5;
  b->depth = -1;
  c->depth = 5;
  const std::vector<Camera*> all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], b);
  EXPECT_EQ(all[1], a);  // equal depths keep the order they were enabled
  EXPECT_EQ(all[2], c);
}

struct ScreenCase {
  const char* what;
  Vec3 world;
  // Pixels in x and y, counted from the bottom left, and in z the distance along the camera's
  // forward direction. That distance is negative behind the camera.
  Vec3 screen;

  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }
};

class CameraProjectionTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

// Camera at (0, 1, -10) looking along +z, 60 degrees vertical field of view, 540 x 960.
TEST_P(CameraProjectionTest, WorldToScreenPointAtPortraitSize) {
  // The expected pixels hold for this screen size alone, so another size stops the test here
  // instead of failing each point.
  ASSERT_EQ(Screen::width(), 540);
  ASSERT_EQ(Screen::height(), 960);
  Camera* camera = MakeCamera("Main");
  camera->transform()->SetPosition({0, 1, -10});
  const Vec3 s = camera->WorldToScreenPoint(GetParam().world);
  EXPECT_NEAR(s.x, GetParam().screen.x, 0.01f) << GetParam().what;
  EXPECT_NEAR(s.y, GetParam().screen.y, 0.01f) << GetParam().what;
  EXPECT_NEAR(s.z, GetParam().screen.z, 1e-4f) << GetParam().what;
}

// Half the height of the view at distance 1 for a 60 degree field of view; times kAspect it is
// half the width. At distance 20 the top edge is therefore kTan30 * 20 above the centre. In the
// "half way" case the distance is 10 and the offset kTan30 * 5, half of the half height: 480 + 240
// = 720 up, and 270 - 135 = 135 across.
const float kTan30 = std::tan(glm::radians(30.0f));
const float kAspect = 540.0f / 960.0f;

INSTANTIATE_TEST_SUITE_P(
    Points, CameraProjectionTest,
    ::testing::Values(ScreenCase{"straight ahead", {0, 1, 10}, {270, 480, 20}},
                      ScreenCase{"top edge", {0, 1 + kTan30 * 20, 10}, {270, 960, 20}},
                      ScreenCase{"bottom edge", {0, 1 - kTan30 * 20, 10}, {270, 0, 20}},
                      ScreenCase{"right edge (x is right)", {kTan30 * kAspect * 20, 1, 10}, {540, 480, 20}},
                      ScreenCase{"half way up and left", {-kTan30 * kAspect * 5, 1 + kTan30 * 5, 0}, {135, 720, 10}},
                      ScreenCase{"behind", {0, 1, -20}, {270, 480, -10}}));

TEST_F(CameraTest, ATurnedCameraSeesAlongItsForward) {
  Camera* camera = MakeCamera("Main");
  camera->transform()->SetRotation(Euler(0, 90, 0));  // looking along +x; its right is -z
  const Vec3 ahead = camera->WorldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(ahead.x, 270, 0.01f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  // A step towards -z must move the point right on the screen. A mirrored view would still pass
  // the checks on the point straight ahead.
  EXPECT_GT(camera->WorldToScreenPoint({10, 0, -1}).x, 270);
  EXPECT_GT(camera->WorldToScreenPoint({10, 1, 0}).y, 480);
}

TEST_F(CameraTest, ScreenPointToRayGoesBackThroughTheProjectedPoint) {
  Camera* camera = MakeCamera("Main");
  camera->transform()->SetPosition({2, 3, -4});
  camera->transform()->SetRotation(Euler(20, -30, 0));
  camera->fieldOfView = 50;
  for (const Vec3& world : {Vec3(0, 0, 5), Vec3(3, -1, 8), Vec3(-6, 4, 20)}) {
    const Vec3 screen = camera->WorldToScreenPoint(world);
    // The depth is dropped here, so the ray is built from the pixel alone and has to pass through
    // points at any distance behind it.
    const Ray ray = camera->ScreenPointToRay(Vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The world point lies on the ray.
    const Vec3 toPoint = world - ray.origin;
    // The dot product is the distance along the ray only because the direction has unit length,
    // checked just above. It gives the ray's closest point to the world point, and the two must
    // coincide.
    const Vec3 along = ray.GetPoint(glm::dot(toPoint, ray.direction));
    EXPECT_LT(glm::length(along - world), 1e-3f);
    // And the screen point read back at its depth is the world point.
    EXPECT_LT(glm::length(camera->ScreenToWorldPoint(screen) - world), 1e-3f);
  }
  // The ray starts on the near plane.
  const Ray centre = camera->ScreenPointToRay(Vec2(270, 480));
  // The origin is not the camera's position but a point nearClipPlane in front of it, so distances
  // along the ray start there.
  EXPECT_NEAR(camera->WorldToScreenPoint(centre.origin).z, camera->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, TheProjectionMapsNearAndFarToGlDepthAndFlipsZ) {
  Camera* camera = MakeCamera("Main");
  camera->nearClipPlane = 1;
  camera->farClipPlane = 100;
  // The camera is left at the origin looking along +z, so the argument is the distance in front of
  // it. Dividing by w turns the clip position into normalised depth, -1 at the near plane and 1 at
  // the far one.
  auto ndcZ = [&](float distance) {
    const glm::vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * glm::vec4(0, 0, distance, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcZ(1), -1.0f, 1e-5f);
  EXPECT_NEAR(ndcZ(100), 1.0f, 1e-5f);
  // The GL pair gives the same clip position.
  const glm::vec4 p(3, -2, 40, 1);
  // Each projection is multiplied with its own view matrix, and just the products are equal. The
  // pairs must not be mixed, since a projection has to match the z direction of the eye space it
  // is given.
  const glm::vec4 a = camera->projectionMatrix() * camera->worldToCameraMatrix() * p;
  const glm::vec4 b = camera->glProjectionMatrix() * camera->glViewMatrix() * p;
  EXPECT_LT(glm::length(a - b), 1e-4f);
  EXPECT_LT((camera->glViewMatrix() * p).z, 0.0f);  // GL eye space looks down -z
}

// The fields can be written freely, and it is apply that checks them. The clip planes are judged
// as a pair, so near is reset as well although 5 alone could be valid. Both problems are reported
// in one string, and the camera is left with usable values in spite of the error.
TEST_F(CameraTest, BadClipPlanesAndFieldOfViewAreRefusedAndReplaced) {
  Camera* camera = MakeCamera("Main");
  camera->nearClipPlane = 5;
  camera->farClipPlane = 1;
  camera->fieldOfView = 0;
  EXPECT_EQ(engine().registry().Find("Camera")->apply(static_cast<Object*>(camera)),
            "field \"farClipPlane\": 1 must lie beyond nearClipPlane 5 (using 0.3 and 1000); "
            "field \"fieldOfView\": must be 1..179, found 0 (using 60)");
  EXPECT_EQ(camera->nearClipPlane, 0.3f);
  EXPECT_EQ(camera->farClipPlane, 1000.0f);
  EXPECT_EQ(camera->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace platform
