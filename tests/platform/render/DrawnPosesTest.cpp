// Drawn poses: what moves in the 50 Hz fixed steps is drawn between its step poses, evenly at
// 60 frames a second (also with a window's jittering frame times), with everything under it
// drawn relative to it, placements drawn where they are, and the scene itself untouched.

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/time/FrameTimeFilter.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

constexpr float kSpeed = 48.0f;  // world units a second, the hero's running speed

void ExpectNear(const Vec3& a, const Vec3& b) { EXPECT_LT(Distance(a, b), 1e-4f) << a.x << " " << a.y << " " << a.z; }

// Runs ahead along z in every fixed step; a test may add something to do in a chosen step.
class Runner : public Component {
 public:
  void FixedUpdate() override {
    ++steps;
    transform()->SetLocalPosition(transform()->localPosition() + Vec3(0, 0, kSpeed * Time::deltaTime()));
    if (onStep) onStep(steps);
  }
  int steps = 0;
  std::function<void(int step)> onStep;
};

// Sets its object's local x every frame, as legs and decorations move.
class Swayer : public Component {
 public:
  void Update() override {
    ++frames;
    transform()->SetLocalPosition(Vec3(0.5f * static_cast<float>(frames % 7), 1.0f, 0.0f));
  }
  int frames = 0;
};

class DrawnPosesTest : public testing::EngineFixture {
 protected:
  DrawnPosesTest() {
    RegisterRender(engine().registry());
    runner = Create("Runner");
    runs = runner->AddComponent<Runner>();
    body = Create("Body", runner->transform());
    body->AddComponent<MeshFilter>()->mesh = PrimitiveType::Cube;
    body->AddComponent<MeshRenderer>();
    eye = Create("Eye", runner->transform());
    eye->transform()->SetLocalPosition({0, 5, -10});
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
  }

  RenderSystem& system() { return RenderSystem::Of(engine()); }
  DrawnPoses& drawn() { return system().drawnPoses(); }
  float DrawnZ(const GameObject* o) { return drawn().Position(*o->transform()).z; }

  GameObject* runner = nullptr;
  Runner* runs = nullptr;
  GameObject* body = nullptr;
  GameObject* eye = nullptr;
};

struct FrameTimes {
  const char* name;
  double jitter;  // each measured frame time off by up to this fraction, independently
};

class DrawnPosesAtSixtyFrames : public DrawnPosesTest, public ::testing::WithParamInterface<FrameTimes> {};

TEST_P(DrawnPosesAtSixtyFrames, AdvanceEvenlyWithNoFrameRepeated) {
  // Frame times as the window's loop gives them: measured, then rounded to refresh periods.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> jitter(-GetParam().jitter, GetParam().jitter);
  FrameTimeFilter filter(kFrame);
  RunFrames(30);  // steady running
  std::vector<float> drawnSteps;
  std::vector<float> stepSteps;
  std::vector<float> rendered;
  float lastDrawn = DrawnZ(body);
  float lastStep = body->transform()->position().z;
  for (int i = 0; i < 600; ++i) {
    engine().RunFrame(filter.Next(kFrame * (1.0 + jitter(random))));
    RenderFrame frame;
    system().BuildFrame(frame);
    ASSERT_EQ(frame.instances.size(), 1u);
    rendered.push_back(frame.instances[0].model[3].z);
    const float z = DrawnZ(body);
    drawnSteps.push_back(z - lastDrawn);
    lastDrawn = z;
    const float stepZ = body->transform()->position().z;
    stepSteps.push_back(stepZ - lastStep);
    lastStep = stepZ;
  }
  const auto [smallest, largest] = std::minmax_element(drawnSteps.begin(), drawnSteps.end());
  EXPECT_GT(*smallest, 0.0f) << "no frame repeats the one before";
  EXPECT_LE(*largest, 1.2f * *smallest);
  EXPECT_NEAR(*largest, kSpeed * kFrame, 1e-3);
  EXPECT_EQ(rendered.back(), lastDrawn) << "the renderer draws the mesh at its drawn pose";
  // Without the blend one frame in six would show the same step pose again.
  EXPECT_EQ(std::count(stepSteps.begin(), stepSteps.end(), 0.0f), 100);
}

INSTANTIATE_TEST_SUITE_P(Windows, DrawnPosesAtSixtyFrames,
                         ::testing::Values(FrameTimes{"Steady", 0.0}, FrameTimes{"JitteringByTwentyPercent", 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawnPosesTest, TheStepPosesStayWhereTheStepsLeftThem) {
  RunFrames(7);
  // 7 frames of 1/60 s hold 5 steps of 0.02 s and 5/6 of the next one.
  EXPECT_EQ(runs->steps, 5);
  EXPECT_FLOAT_EQ(runner->transform()->position().z, 5 * kSpeed * 0.02f);
  const float fraction = engine().clock().stepFraction;
  EXPECT_NEAR(fraction, (7 * kFrame - 5 * 0.02) / 0.02, 1e-4);
  EXPECT_NEAR(DrawnZ(runner), (4 + fraction) * kSpeed * 0.02f, 1e-4);
  EXPECT_EQ(drawn().blendedCount(), 1u);
}

TEST_F(DrawnPosesTest, ChildrenMovedEveryFrameAreDrawnRelativeToTheirParentsDrawnPose) {
  auto* sway = Create("Legs", runner->transform())->AddComponent<Swayer>();
  RunFrames(20);
  const Transform& legs = *sway->transform();
  const Vec3 offset = legs.localPosition();
  EXPECT_NE(drawn().Position(*runner->transform()), runner->transform()->position());
  ExpectNear(drawn().Position(legs), drawn().Position(*runner->transform()) + offset);
  // The camera under the runner looks from its drawn place too.
  RenderFrame frame;
  system().BuildFrame(frame);
  ASSERT_EQ(frame.cameras.size(), 1u);
  ExpectNear(frame.cameras[0].position, drawn().Position(*runner->transform()) + Vec3(0, 5, -10));
  EXPECT_NE(frame.cameras[0].position, eye->transform()->position());
}

// Things done to the runner that make its drawn pose its own at once.
struct Placement {
  const char* name;
  std::function<void(Transform& runner, Transform& elsewhere)> inStep;    // in the 6th step
  std::function<void(Transform& runner)> inUpdate;                         // after it
};

const Placement kPlacements[] = {
    {"TeleportedInAStep", [](Transform& t, Transform&) { t.SetPosition(t.position() + Vec3(0, 0, 100)); }, nullptr},
    {"WrappedInAStep", [](Transform& t, Transform&) { t.SetPosition(Vec3(0, 0, -30)); }, nullptr},
    {"TurnedHalfARoundInAStep", [](Transform& t, Transform&) { t.Rotate(Vec3(0, 170, 0)); }, nullptr},
    {"GivenAnotherParentInAStep", [](Transform& t, Transform& other) { t.SetParent(&other, false); }, nullptr},
    {"PlacedInUpdate", nullptr, [](Transform& t) { t.SetPosition(Vec3(3, 0, 7)); }},
};

class DrawnPlacements : public DrawnPosesTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(DrawnPlacements, AreDrawnWhereTheyAreNotSmeared) {
  const Placement& p = GetParam();
  GameObject* elsewhere = Create("Elsewhere");
  elsewhere->transform()->SetPosition({50, 0, 0});
  Transform& t = *runner->transform();
  runs->onStep = [&](int step) {
    if (step == 6 && p.inStep) p.inStep(t, *elsewhere->transform());
  };
  RunFrames(7);  // 5 steps: blended
  ASSERT_NE(drawn().Position(t), t.position());
  RunFrames(1);  // the 6th step
  ASSERT_EQ(runs->steps, 6);
  if (p.inUpdate) p.inUpdate(t);
  RenderFrame frame;
  system().BuildFrame(frame);
  EXPECT_EQ(drawn().Position(t), t.position());
  EXPECT_LT(Angle(drawn().Rotation(t), t.rotation()), 1e-3f);
  EXPECT_EQ(frame.instances[0].model, body->transform()->localToWorldMatrix());
  RunFrames(1);
  EXPECT_NE(drawn().Position(t), t.position()) << "the steps after it blend again";
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawnPlacements, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawnPosesTest, AScaleSetInUpdateIsDrawnAsSetWhileThePositionStillBlends) {
  RunFrames(7);
  runner->transform()->SetLocalScale(Vec3(0.5f));  // a cube shrinking each frame
  RenderFrame frame;
  system().BuildFrame(frame);
  EXPECT_NE(DrawnZ(runner), runner->transform()->position().z);
  EXPECT_FLOAT_EQ(frame.instances[0].model[0].x, 0.5f);
}

TEST_F(DrawnPosesTest, WhileTimeStandsStillTheDrawnPosesDoToo) {
  RunFrames(10);
  const float before = DrawnZ(body);
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 5; ++i) {
    RunFrames(1);
    EXPECT_EQ(DrawnZ(body), before);
  }
  Time::SetTimeScale(1.0f);
  RunFrames(1);
  EXPECT_GT(DrawnZ(body), before);
}

TEST_F(DrawnPosesTest, TrailsRecordWhereTheirObjectIsDrawn) {
  auto* trail = body->AddComponent<TrailRenderer>();
  trail->minVertexDistance = 0.0f;
  RunFrames(30);
  const auto& points = trail->points();
  ASSERT_GE(points.size(), 20u);
  EXPECT_EQ(points.back().position, drawn().Position(*body->transform()));
  for (std::size_t i = points.size() - 12; i < points.size(); ++i)
    EXPECT_NEAR(points[i].position.z - points[i - 1].position.z, kSpeed * kFrame, 1e-3) << i;
}

// Turns its object a little in every fixed step, as a spinning coin does.
class Spinner : public Component {
 public:
  void FixedUpdate() override { transform()->Rotate(Vec3(0, 9, 0)); }
};

TEST_F(DrawnPosesTest, AFrameNotDrawnReadsTheSamePosesAsADrawnOne) {
  // Blended transforms under blended ones, a child moved every frame and a hidden one: what a
  // trail or a test reads before anything is prepared is what a drawn frame draws, bit for bit.
  runner->AddComponent<Spinner>();
  GameObject* arm = Create("Arm", body->transform());
  arm->transform()->SetLocalPosition({2, 0, 0});
  arm->AddComponent<Spinner>();
  arm->AddComponent<Runner>();
  GameObject* hand = Create("Hand", arm->transform());
  hand->transform()->SetLocalPosition({0, 1, 1});
  hand->AddComponent<Swayer>();
  GameObject* hidden = Create("Hidden", arm->transform());
  hidden->SetActive(false);
  const std::vector<const Transform*> read = {runner->transform(), body->transform(), arm->transform(),
                                              hand->transform(), hidden->transform(), eye->transform()};
  for (int frame = 0; frame < 40; ++frame) {
    RunFrames(1);
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    for (const Transform* t : read) {
      positions.push_back(drawn().Position(*t));
      rotations.push_back(drawn().Rotation(*t));
    }
    RenderFrame drawnFrame;
    system().BuildFrame(drawnFrame);
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(positions[i], drawn().Position(*read[i])) << frame << " " << i;
      EXPECT_EQ(rotations[i], drawn().Rotation(*read[i])) << frame << " " << i;
    }
  }
  EXPECT_NE(drawn().Position(*hand->transform()), hand->transform()->position()) << "the hand is drawn blended";
  EXPECT_EQ(drawn().Position(*hidden->transform()), hidden->transform()->position());
}

TEST_F(DrawnPosesTest, SwitchedOffEverythingIsDrawnWhereItIs) {
  drawn().SetEnabled(false);
  RunFrames(7);
  EXPECT_EQ(drawn().Position(*body->transform()), body->transform()->position());
  EXPECT_EQ(drawn().drawnCount(), 0u);
}

}  // namespace
}  // namespace platform
