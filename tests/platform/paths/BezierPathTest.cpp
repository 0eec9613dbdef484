/*
 * Checks a curve made of cubic segments between anchors, from the control points it derives up to
 * how it reports edits. Handles are offsets from their anchor: a segment runs from one anchor,
 * past that anchor's out handle and the next one's in handle, to the next anchor. Handles are
 * computed from the neighbouring anchors until they are set explicitly, and can be made automatic
 * again. Setters return whether they took the value; a refused one leaves its reason in lastError
 * and the path unchanged. The version number lets a user of the path notice that it was edited.
 */
#include "platform/paths/BezierPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PathTestShapes.h"

namespace platform {
namespace {

using paths_test::AngleBetween;
using paths_test::ExpectNear;

// Unevenly spaced anchors that climb, fall and turn both ways.
const std::vector<Vec3> kWindingAnchors = {
    {0, 0, 0}, {3, 1, 4}, {3.5f, 0, 12}, {-2, -1, 15}, {-6, 2, 9}, {-4, 0.5f, 2},
};

// An open path of n anchors has n - 1 segments, and closing it adds the one back to the start.
// Below two anchors there are none, closed or not, so a single closed anchor gives 0 and not 1.
TEST(BezierPathTest, SegmentCountFollowsAnchorsAndClosing) {
  struct Case {
    std::size_t anchors;
    bool closed;
    std::size_t segments;
  };
  for (const Case& c : std::vector<Case>{{0, false, 0}, {1, false, 0}, {1, true, 0}, {2, false, 1},
                                         {2, true, 2}, {5, false, 4}, {5, true, 5}}) {
    std::vector<Vec3> anchors;
    for (std::size_t i = 0; i < c.anchors; ++i) anchors.emplace_back(0, 0, static_cast<float>(i));
    const BezierPath path(anchors, c.closed);
    EXPECT_EQ(path.segmentCount(), c.segments) << c.anchors << " anchors, closed " << c.closed;
  }
}

TEST(BezierPathTest, AutomaticHandlesSpaceAStraightRunEvenly) {
  // Anchors 4 and 6 apart on a line: control points a third of each gap apart.
  const BezierPath path({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
  // The first segment's control points stand at z = 0, 4/3, 8/3 and 4, and the second's at 4, 6, 8
  // and 10. The middle anchor therefore has an in handle of 4/3 and an out handle of 2: same
  // direction, different lengths.
  const float third = 1.0f / 3.0f;
  const std::array<Vec3, 4> first = path.GetSegment(0);
  const std::array<Vec3, 4> second = path.GetSegment(1);
  for (int k = 0; k < 4; ++k) {
    ExpectNear({0, 0, 4.0f * third * static_cast<float>(k)}, first[k], 1e-5f, "first segment");
    ExpectNear({0, 0, 4.0f + 6.0f * third * static_cast<float>(k)}, second[k], 1e-5f, "second segment");
  }
}

TEST(BezierPathTest, AutomaticHandlesAreTangentContinuousAtEveryAnchor) {
  for (const bool closed : {false, true}) {
    const BezierPath path(kWindingAnchors, closed);
    const std::size_t n = path.anchorCount();
    // The ends of an open path have a segment on one side only, so the loop covers just the inner
    // anchors. On a closed path anchor 0 takes part as well.
    const std::size_t first = closed ? 0 : 1;
    const std::size_t last = closed ? n : n - 1;
    for (std::size_t a = first; a < last; ++a) {
      // Segment a - 1 arrives at anchor a, and the same index names the previous anchor. Adding n
      // before taking the remainder keeps the unsigned value from wrapping below 0: for a = 0 it
      // gives n - 1.
      const std::size_t incoming = (a + n - 1) % n;
      // The end of one segment is compared with the start of the next by direction only, since the
      // speeds may differ where the neighbours are at different distances.
      const Vec3 arriving = path.GetDerivative(incoming, 1.0f);
      const Vec3 leaving = path.GetDerivative(a, 0.0f);
      EXPECT_LT(AngleBetween(arriving, leaving), 0.01f) << "anchor " << a << " closed " << closed;
      // A derivative of zero has no direction, so the angle above means something only if this
      // holds.
      EXPECT_GT(glm::length(leaving), 0.1f) << "anchor " << a;
      // The handles follow the neighbour distances.
      const float toPrev = glm::length(path.GetAnchor(incoming) - path.GetAnchor(a));
      const float toNext = glm::length(path.GetAnchor((a + 1) % n) - path.GetAnchor(a));
      EXPECT_NEAR(glm::length(path.GetInHandle(a)), toPrev / 3.0f, 1e-4f);
      EXPECT_NEAR(glm::length(path.GetOutHandle(a)), toNext / 3.0f, 1e-4f);
    }
  }
}

// An end anchor has one neighbour, so its handle has no second side to balance. It points at the
// control point on the near side of that neighbour: the in handle of anchor 1 for the start, and
// the out handle of the last but one for the end.
TEST(BezierPathTest, OpenEndsAimAtTheNeighboursControlPoint) {
  const BezierPath path(kWindingAnchors);
  const Vec3 start = path.GetAnchor(0);
  // Handles are relative, so the neighbour's anchor is added to place the control point, and the
  // start is taken off to get a direction from there.
  const Vec3 towards = path.GetAnchor(1) + path.GetInHandle(1) - start;
  EXPECT_LT(AngleBetween(path.GetOutHandle(0), towards), 0.01f);
  const std::size_t last = path.anchorCount() - 1;
  const Vec3 back = path.GetAnchor(last - 1) + path.GetOutHandle(last - 1) - path.GetAnchor(last);
  EXPECT_LT(AngleBetween(path.GetInHandle(last), back), 0.01f);
}

TEST(BezierPathTest, ExplicitHandlesOverrideUntilMadeAutomatic) {
  BezierPath path(kWindingAnchors);
  // Kept from before the override, to compare with what the path works out again at the end.
  const Vec3 automaticOut = path.GetOutHandle(2);
  ASSERT_TRUE(path.SetHandles(2, {0, 0, -1}, {2, 0, 0}));
  EXPECT_TRUE(path.HasExplicitHandles(2));
  ExpectNear({0, 0, -1}, path.GetInHandle(2), 0.0f);
  // Segment 2 leaves anchor 2, so its control point 1 is the anchor plus the out handle. Segment 1
  // arrives there, so its control point 2 is the anchor plus the in handle.
  const std::array<Vec3, 4> leaving = path.GetSegment(2);
  ExpectNear(path.GetAnchor(2) + Vec3(2, 0, 0), leaving[1], 0.0f);
  const std::array<Vec3, 4> arriving = path.GetSegment(1);
  ExpectNear(path.GetAnchor(2) + Vec3(0, 0, -1), arriving[2], 0.0f);
  // The handles travel with their anchor.
  ASSERT_TRUE(path.SetAnchor(2, {10, 0, 10}));
  ExpectNear({12, 0, 10}, path.GetSegment(2)[1], 0.0f);
  // Automatic handles depend on where the anchors are, so the anchor has to go back before the
  // remembered handle can be expected again.
  ASSERT_TRUE(path.SetAnchor(2, kWindingAnchors[2]));

  ASSERT_TRUE(path.SetAutomaticHandles(2));
  EXPECT_FALSE(path.HasExplicitHandles(2));
  ExpectNear(automaticOut, path.GetOutHandle(2), 1e-6f);
}

// With two anchors both neighbours of an anchor are the same point, so the neighbours alone give
// no sideways direction. The curve must still open out instead of running along one line there and
// back.
TEST(BezierPathTest, ClosedPathOfTwoAnchorsIsAnOval) {
  const BezierPath path({{0, 0, 0}, {0, 0, 10}}, true);
  // Half-way along each segment the curve is off the line between the anchors, on
  // opposite sides.
  const Vec3 there = path.GetPoint(0, 0.5f);
  const Vec3 back = path.GetPoint(1, 0.5f);
  EXPECT_GT(std::fabs(there.x), 1.0f);
  // A negative product means the two midpoints have opposite signs in x, one on each side of the
  // line.
  EXPECT_LT(there.x * back.x, 0.0f);
  EXPECT_FLOAT_EQ(there.y, 0.0f);  // sideways about the path's up: stays in the ground plane
}

// The steps run in order on one path, and several depend on the one before: "same anchor" repeats
// the position just set, and "clear empty" needs the path already cleared. Adding or moving a step
// can change what later ones should do.
TEST(BezierPathTest, VersionGrowsWithEveryChangeOnly) {
  BezierPath path(kWindingAnchors);
  struct Step {
    const char* what;
    std::function<void(BezierPath&)> apply;
    // False both for a call that sets what is already there and for one that is refused. An up
    // vector of another length but the same direction counts as already there.
    bool changes;
  };
  const std::vector<Step> steps = {
      {"move anchor", [](BezierPath& p) { p.SetAnchor(1, {3, 1, 5}); }, true},
      {"same anchor", [](BezierPath& p) { p.SetAnchor(1, {3, 1, 5}); }, false},
      {"add", [](BezierPath& p) { p.AddAnchor({0, 0, -4}); }, true},
      {"insert", [](BezierPath& p) { p.InsertAnchor(0, {0, 0, -8}); }, true},
      {"remove", [](BezierPath& p) { p.RemoveAnchor(0); }, true},
      {"handles", [](BezierPath& p) { p.SetHandles(1, {0, 0, -1}, {0, 0, 1}); }, true},
      {"same handles", [](BezierPath& p) { p.SetHandles(1, {0, 0, -1}, {0, 0, 1}); }, false},
      {"automatic", [](BezierPath& p) { p.SetAutomaticHandles(1); }, true},
      {"already automatic", [](BezierPath& p) { p.SetAutomaticHandles(1); }, false},
      {"close", [](BezierPath& p) { p.SetClosed(true); }, true},
      {"still closed", [](BezierPath& p) { p.SetClosed(true); }, false},
      {"up", [](BezierPath& p) { p.SetUp({0, 0, 2}); }, true},
      {"same up, other length", [](BezierPath& p) { p.SetUp({0, 0, 5}); }, false},
      {"roll", [](BezierPath& p) { p.SetRoll(2, 30); }, true},
      {"handle scale", [](BezierPath& p) { p.SetAutoHandleScale(0.4f); }, true},
      {"rejected index", [](BezierPath& p) { p.SetAnchor(99, {0, 0, 0}); }, false},
      {"rejected value", [](BezierPath& p) { p.SetRoll(0, std::numeric_limits<float>::quiet_NaN()); }, false},
      {"clear", [](BezierPath& p) { p.Clear(); }, true},
      {"clear empty", [](BezierPath& p) { p.Clear(); }, false},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = path.version();
    step.apply(path);
    if (step.changes) {
      // The number has to grow but not by exactly one, so callers should compare versions and not
      // count edits.
      EXPECT_GT(path.version(), before) << step.what;
    } else {
      EXPECT_EQ(path.version(), before) << step.what;
    }
  }
}

// The path has six anchors, so index 6 is the first one past the end; the insert case tries 7.
TEST(BezierPathTest, BadArgumentsAreRefusedWithAMessageAndChangeNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<bool(BezierPath&)> call;
    // A part of the message that names the culprit, such as the index or the value, so the rest of
    // the wording is free to change.
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"set anchor out of range", [](BezierPath& p) { return p.SetAnchor(6, {}); }, "index 6"},
      {"insert out of range", [](BezierPath& p) { return p.InsertAnchor(7, {}); }, "index 7"},
      {"remove out of range", [](BezierPath& p) { return p.RemoveAnchor(6); }, "index 6"},
      {"handles out of range", [](BezierPath& p) { return p.SetHandles(9, {}, {}); }, "index 9"},
      {"roll out of range", [](BezierPath& p) { return p.SetRoll(6, 10); }, "index 6"},
      {"anchor not finite", [nan](BezierPath& p) { return p.SetAnchor(0, {nan, 0, 0}); }, "not finite"},
      {"handle not finite", [inf](BezierPath& p) { return p.SetHandles(0, {}, {inf, 0, 0}); }, "not finite"},
      {"anchors not finite", [inf](BezierPath& p) { return p.SetAnchors({{0, 0, 0}, {0, inf, 0}}); }, "anchor 1"},
      {"zero up", [](BezierPath& p) { return p.SetUp({0, 0, 0}); }, "up"},
      {"handle scale above 1", [](BezierPath& p) { return p.SetAutoHandleScale(1.5f); }, "1.5"},
      {"handle scale negative", [](BezierPath& p) { return p.SetAutoHandleScale(-0.1f); }, "-0.1"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh path, so neither a change nor a message left by an earlier case can
    // hide a failure.
    BezierPath path(kWindingAnchors);
    const std::uint64_t version = path.version();
    EXPECT_FALSE(c.call(path)) << c.what;
    EXPECT_NE(path.lastError().find(c.mentions), std::string::npos) << c.what << ": " << path.lastError();
    EXPECT_EQ(path.version(), version) << c.what;
    // For the list whose second point is infinite this shows that nothing was taken: the six old
    // anchors remain, not the one good point.
    EXPECT_EQ(path.anchorCount(), kWindingAnchors.size()) << c.what;
    ExpectNear(kWindingAnchors[0], path.GetAnchor(0), 0.0f, c.what);
    ExpectNear({0, 1, 0}, path.up(), 0.0f, c.what);
  }
}

// The constructor cannot return false, so it keeps the finite points and leaves a message, where
// SetAnchors refuses the whole list. The message counts in the list as given: the dropped point is
// anchor 1 there, although the path ends up with two anchors.
TEST(BezierPathTest, ConstructorDropsPointsThatAreNotFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const BezierPath path({{0, 0, 0}, {nan, 0, 0}, {0, 0, 5}});
  EXPECT_EQ(path.anchorCount(), 2u);
  EXPECT_NE(path.lastError().find("anchor 1"), std::string::npos) << path.lastError();
}

// Reading past the end answers zero vectors, a roll of 0 and no explicit handles, so a caller
// cannot tell such an answer from a real anchor at the origin and must check the count itself.
TEST(BezierPathTest, ReadsOutOfRangeGiveSafeValues) {
  const BezierPath path(kWindingAnchors);
  ExpectNear({}, path.GetAnchor(40), 0.0f);
  ExpectNear({}, path.GetOutHandle(40), 0.0f);
  EXPECT_EQ(path.GetRoll(40), 0.0f);
  EXPECT_FALSE(path.HasExplicitHandles(40));
  const std::array<Vec3, 4> none = path.GetSegment(40);
  for (const Vec3& p : none) ExpectNear({}, p, 0.0f);
}

}  // namespace
}  // namespace platform
