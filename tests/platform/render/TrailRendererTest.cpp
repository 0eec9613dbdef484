// TrailRenderer: the point list recorded headless once a frame.

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/Render.h"
#include "platform/time/Time.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Moves its object along +z at a fixed speed in Update.
class Mover : public Component {
 public:
  float speed = 6.0f;  // units per second
  // Scaling by the frame's delta time makes the distance depend on elapsed time rather than on the
  // number of frames, and world space keeps the movement on +z whatever the object's rotation.
  void Update() override { transform()->Translate(Vec3(0, 0, speed * Time::deltaTime()), Space::World); }
};

class TrailRendererTest : public testing::EngineFixture {
 protected:
  TrailRendererTest() {
    RegisterRender(engine().registry());
    GameObject* o = Create("Hero");
    mover = o->AddComponent<Mover>();
    trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Half of the 0.1 units the mover covers in a frame of 1/60 s, so tests that leave this
    // setting alone get a point from a single frame of movement.
    trail->minVertexDistance = 0.05f;
  }

  Mover* mover = nullptr;
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, DropsPointsOlderThanItsTime) {
  RunFrames(60);  // one second at 6 units per second: 0.1 units a frame
  const float now = Time::time();
  ASSERT_FALSE(trail->points().empty());
  // The small tolerance covers float rounding for a point whose age is exactly the limit.
  for (const TrailPoint& p : trail->points()) EXPECT_LE(now - p.time, trail->time + 1e-6f);
  // 0.5 s of frames at 1/60 s: 30 intervals, so 31 points at most (both ends kept).
  EXPECT_GE(trail->positionCount(), 30u);
  EXPECT_LE(trail->positionCount(), 31u);
  EXPECT_NEAR(trail->points().back().position.z, 6.0f, 1e-3f);
  // The tail lags the head by the trail's time: 6 - 0.5 * 6 = 3. The tolerance of 0.11 allows for
  // one frame step of 0.1 either way, because the oldest kept point may fall one frame to either
  // side.
  EXPECT_NEAR(trail->points().front().position.z, 3.0f, 0.11f);
  // Oldest first.
  for (std::size_t i = 1; i < trail->positionCount(); ++i)
    EXPECT_LT(trail->points()[i - 1].time, trail->points()[i].time);
}

TEST_F(TrailRendererTest, WaitsForTheMinimumDistanceBeforeAddingAPoint) {
  trail->minVertexDistance = 0.35f;  // more than three frames of movement
  RunFrames(13);
  const auto& points = trail->points();
  ASSERT_GE(points.size(), 2u);
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_GE(points[i].position.z - points[i - 1].position.z, 0.35f - 1e-4f);
  // With 0.1 units a frame a new point needs four frames (0.4 is the first multiple past 0.35), so
  // points at frames 1, 5, 9 and 13 make four. The 13 frames last about 0.22 s, less than the
  // trail's 0.5 s, so a low count can't come from points ageing out.
  EXPECT_LE(points.size(), 4u);
}

TEST_F(TrailRendererTest, NotEmittingAddsNothingAndOldPointsStillAgeOut) {
  RunFrames(10);
  EXPECT_GT(trail->positionCount(), 0u);
  trail->emitting = false;
  const std::size_t before = trail->positionCount();
  RunFrames(1);
  EXPECT_LE(trail->positionCount(), before);
  // 40 frames are about 0.67 s, longer than the trail's 0.5 s, so even the last point recorded
  // before emitting stopped has expired.
  RunFrames(40);
  EXPECT_EQ(trail->positionCount(), 0u);
}

TEST_F(TrailRendererTest, ClearDropsEveryPointAndAStandingObjectAddsOne) {
  RunFrames(10);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0u);
  mover->speed = 0;
  RunFrames(5);
  // The first frame after Clear has no earlier point to measure from and records one. The other
  // four move by zero, which is below the minimum distance. All five take about 0.08 s, so that
  // point is still young enough to be kept.
  EXPECT_EQ(trail->positionCount(), 1u);
}

TEST_F(TrailRendererTest, WidthAndColourRunFromStartAtTheObjectToEndAtTheTail) {
  trail->startWidth = 2;
  trail->endWidth = 0;
  trail->startColor = Rgba(1, 0, 0, 1);
  trail->endColor = Rgba(0, 0, 1, 0);
  EXPECT_FLOAT_EQ(trail->WidthAt(0), 2);
  // The argument is the fraction of the way from head to tail, blended linearly: 2 + (0 - 2) *
  // 0.25 = 1.5. Colour follows the same rule, alpha included.
  EXPECT_FLOAT_EQ(trail->WidthAt(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(trail->WidthAt(1), 0);
  EXPECT_EQ(trail->ColorAt(0.5f), Rgba(0.5f, 0, 0.5f, 0.5f));
}

TEST_F(TrailRendererTest, ADisabledTrailStopsRecording) {
  RunFrames(5);
  trail->SetEnabled(false);
  const std::size_t before = trail->positionCount();
  RunFrames(5);
  // The ten frames of this test last about 0.17 s, too short for a point to expire, so an equal
  // count means that no point was added.
  EXPECT_EQ(trail->positionCount(), before);
}

TEST_F(TrailRendererTest, ATintWrittenToItsOwnCopyLeavesTheSharedMaterialAlone) {
  Material glow("Glow", MaterialShader::Additive, Rgba(1, 1, 1, 1));
  glow.SetColor("_TintColor", Rgba(1, 1, 1, 0.5f));
  trail->SetSharedMaterial(&glow);
  GameObject* other = Create("Other");
  auto* otherTrail = other->AddComponent<TrailRenderer>();
  otherTrail->SetSharedMaterial(&glow);

  // The first call makes this trail's own copy of the shared material, and later calls return the
  // same pointer. Reading drawnMaterial() instead makes no copy, as the other trail shows below.
  Material* own = trail->material();
  own->SetColor("_TintColor", Rgba(1, 0, 0, 1));
  EXPECT_EQ(trail->material(), own) << "one copy, made once";
  EXPECT_EQ(own->name(), "Glow (Instance)");
  EXPECT_EQ(own->shader, MaterialShader::Additive);
  EXPECT_EQ(trail->drawnMaterial(), own);
  EXPECT_EQ(glow.GetColor("_TintColor"), Rgba(1, 1, 1, 0.5f));
  EXPECT_EQ(otherTrail->drawnMaterial(), &glow);

  // Instantiate copies the shared material, not the tinted copy.
  GameObject* copy = Instantiate(*trail->gameObject());
  auto* copied = copy->GetComponent<TrailRenderer>();
  EXPECT_FALSE(copied->hasMaterialInstance());
  EXPECT_EQ(copied->drawnMaterial(), &glow);

  // A new shared material drops the copy.
  trail->SetSharedMaterial(nullptr);
  // Checked before the next material() call, since that is the call that makes a copy.
  EXPECT_FALSE(trail->hasMaterialInstance());
  EXPECT_EQ(trail->material()->shader, MaterialShader::Additive) << "no shared material: Additive white";
}

}  // namespace
}  // namespace platform
