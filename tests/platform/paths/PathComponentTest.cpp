// A path on a scene object: answers follow the object, rebuilt only when anchors change.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/paths/PathComponent.h"
#include "platform/paths/Paths.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

class PathComponentTest : public EngineFixture {
 protected:
  // The path types are registered before AddComponent asks for one. The three anchors lie on a
  // straight line along z, which makes the length 20 and each distance equal to the local z.
  PathComponentTest() {
    RegisterPaths(engine().registry());
    track = Create("Track")->AddComponent<PathComponent>();
    track->SetAnchors({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
  }
  PathComponent* track;
};

// The anchors are local to the object, and the answers are in world space. The point 5 along is
// (0, 0, 5); a quarter turn about y takes it to (5, 0, 0), and the move by 3 to (8, 0, 0). The
// anchors are not touched in between.
TEST_F(PathComponentTest, FollowsTheObjectsPose) {
  EXPECT_NEAR(track->path().length(), 20.0f, 1e-3f);
  const Vec3 before = track->path().GetPointAtDistance(5);
  EXPECT_NEAR(before.z, 5.0f, 1e-3f);
  track->transform()->SetPosition({3, 0, 0});
  track->transform()->SetEulerAngles({0, 90, 0});
  const Vec3 after = track->path().GetPointAtDistance(5);
  EXPECT_NEAR(after.x, 8.0f, 1e-3f);
  EXPECT_NEAR(after.z, 0.0f, 1e-3f);
}

// sourceVersion tells which state of the anchors the built path came from. It must stay the same
// over repeated queries and differ once an anchor has moved.
TEST_F(PathComponentTest, RebuildsOnlyWhenTheAnchorsChange) {
  const std::uint64_t built = track->path().sourceVersion();
  for (int i = 0; i < 10; ++i) track->path().GetPointAtDistance(static_cast<float>(i));
  EXPECT_EQ(track->path().sourceVersion(), built);
  // The edit goes straight to the curve and not through the component, so the next call of path()
  // has to notice it by itself.
  track->bezierPath().SetAnchor(2, {0, 0, 30});
  EXPECT_NE(track->path().sourceVersion(), built);
  EXPECT_NEAR(track->path().length(), 30.0f, 0.5f);
}

// Goes the way a path from a data file would: the anchors arrive as nested lists of numbers
// through the field table, the component takes them over, and a copy made from the template must
// have the same curve.
TEST_F(PathComponentTest, FieldsFromDataBuildThePathAndCopiesKeepIt) {
  Scene templates(engine().registry(), Scene::Kind::Templates, "templates");
  GameObject* tmpl = templates.CreateGameObject("Lane");
  auto* p = tmpl->AddComponent<PathComponent>();
  // The type is found by its registered name, so renaming the component breaks data that uses it,
  // and this test.
  const TypeInfo* type = engine().registry().Find("PathComponent");
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->FindField("anchors")->assign(static_cast<Object*>(p),
                                              FieldValue(FieldValue::List{FieldValue(FieldValue::List{0, 0, 0}),
                                                                          FieldValue(FieldValue::List{4, 0, 0})})),
            "");
  // Runs after the fields are assigned and before the template is copied.
  type->apply(static_cast<Object*>(p));
  GameObject* copy = engine().Instantiate(*tmpl, Vec3(0, 0, 100), Identity());
  auto* lane = copy->GetComponent<PathComponent>();
  EXPECT_NEAR(lane->path().length(), 4.0f, 1e-3f);
  // The local point 2 along is (2, 0, 0), so the z of 100 can come only from the position given to
  // the copy.
  EXPECT_NEAR(lane->path().GetPointAtDistance(2).z, 100.0f, 1e-3f);
}

// A lane or coin line whose curve has no length (its anchors on one spot, or moved there
// later) is still queried at distances from 0 up with looping: every answer is the curve's
// start, with a usable rotation, and nothing divides by the length.
TEST_F(PathComponentTest, CurveOfNoLengthAnswersItsStartAtEveryDistance) {
  struct Case {
    const char* name;
    std::vector<Vec3> anchors;
    bool closed;
  };
  const std::vector<Case> cases = {
      {"two_anchors_on_one_spot", {{1, 2, 3}, {1, 2, 3}}, false},
      {"closed_on_one_spot", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, true},
      {"single_anchor", {{1, 2, 3}}, false},
  };
  // The object is moved and turned so that an answer in local space, or a plain zero vector, could
  // not pass for the start.
  track->transform()->SetPosition({10, 0, 40});
  track->transform()->SetEulerAngles({0, 90, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first builds a path that has a length and then collapses it, so values left over
    // from the longer curve would show up.
    track->SetAnchors({{0, 0, 0}, {0, 0, 10}});
    ASSERT_GT(track->path().length(), 0.0f);
    track->SetAnchors(c.anchors, c.closed);
    const VertexPath& path = track->path();
    EXPECT_EQ(path.length(), 0.0f);
    // The expected point is worked out through the transform, since the path answers in world
    // space.
    const Vec3 start = track->transform()->TransformPoint(c.anchors.front());
    for (const EndOfPathInstruction end : {EndOfPathInstruction::Loop, EndOfPathInstruction::Reverse, EndOfPathInstruction::Stop}) {
      // Covers the start, small and large distances, a negative one, and one so large that
      // counting loops in an integer would overflow.
      for (const float d : {0.0f, 0.6f, 1.8f, 10.0f, 194.0f, -3.0f, 1e30f}) {
        const Vec3 at = path.GetPointAtDistance(d, end);
        EXPECT_NEAR(glm::length(at - start), 0.0f, 1e-4f) << d;
        const Quat turn = path.GetRotationAtDistance(d, end);
        EXPECT_TRUE(std::isfinite(turn.w) && std::isfinite(turn.x) && std::isfinite(turn.y) && std::isfinite(turn.z)) << d;
        // A usable rotation is a unit quaternion; one of all zeros is finite too and would pass
        // the check above.
        EXPECT_NEAR(glm::length(turn), 1.0f, 1e-4f) << d;
        // The same numbers serve as times here, so those outside 0 to 1 go through the end modes
        // as well.
        EXPECT_NEAR(glm::length(path.GetPointAtTime(d, end) - start), 0.0f, 1e-4f) << d;
      }
    }
  }
}

}  // namespace
}  // namespace platform
