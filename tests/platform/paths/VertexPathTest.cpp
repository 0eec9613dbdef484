/*
 * Checks the sampled path against shapes whose answers are known in closed form: a slanted line, a
 * four-arc circle, a quarter circle and a helix. A path is built from a Bezier shape and spacing
 * and angle settings, then queried by distance, by time as a fraction of the length, or by nearest
 * point. Queries follow the owner's matrix, while the Local samples stay in the shape's own space.
 * Failed or corrected builds return false with a message but still leave a path that can be
 * queried.
 */
#include "platform/paths/VertexPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "PathTestShapes.h"
#include "platform/math/Mathf.h"
#include "platform/paths/BezierPath.h"

namespace platform {
namespace {

using paths_test::AngleBetween;
using paths_test::ExpectNear;
using paths_test::kPi;
using paths_test::MakeCircle;

// A straight path of length 10 along a slanted direction, anchors 4 and 6 apart.
const Vec3 kSlant = Vec3(2, 1, 2) / 3.0f;
// The direction has unit length, since (2, 1, 2) is 3 long, so the point at distance d is simply
// kSlant * d. The middle anchor puts a segment joint at distance 4.
BezierPath MakeStraight() { return BezierPath({Vec3(0), kSlant * 4.0f, kSlant * 10.0f}); }

constexpr float kRadius = 10.0f;
// On the circle the angle limit is the tighter one: one degree at radius 10 is about 0.175 units
// of arc, below the 0.25 spacing.
const VertexPathSettings kFine{0.25f, 1.0f};

// ---- Known shapes -----------------------------------------------------------------------

TEST(VertexPathTest, StraightPathTable) {
  const VertexPath path(MakeStraight(), VertexPathSettings{1.0f, 1.0f});
  EXPECT_NEAR(path.length(), 10.0f, 1e-4f);
  EXPECT_EQ(path.vertexCount(), 11u);  // each segment cut into 1-unit pieces
  // The distances cover both ends, the joint at 4 and places between vertices. Stop keeps 10 at
  // the far end instead of letting it wrap.
  for (const float d : {0.0f, 0.3f, 2.5f, 4.0f, 7.77f, 9.99f, 10.0f}) {
    ExpectNear(kSlant * d, path.GetPointAtDistance(d, EndOfPathInstruction::Stop), 1e-4f, "point");
    EXPECT_LT(AngleBetween(kSlant, path.GetDirectionAtDistance(d, EndOfPathInstruction::Stop)), 0.01f) << d;
    // Up starts as world up made perpendicular to the path and stays there on a line.
    const Vec3 up = glm::normalize(Vec3(0, 1, 0) - glm::dot(Vec3(0, 1, 0), kSlant) * kSlant);
    ExpectNear(up, path.GetUpAtDistance(d, EndOfPathInstruction::Stop), 1e-4f, "up");
  }
}

TEST(VertexPathTest, CircleTable) {
  const VertexPath path(MakeCircle(kRadius), kFine);
  // The four-arc circle is 0.03% off a true circle: well within 0.1% of 2 pi R.
  EXPECT_NEAR(path.length(), 2.0f * kPi * kRadius, 0.001f * 2.0f * kPi * kRadius);
  const float quarter = path.length() / 4.0f;
  for (const float fraction : {0.0f, 0.125f, 0.25f, 0.4f, 0.5f, 0.75f, 0.9f, 0.999f}) {
    // The distance is a fraction of the measured length and the angle the same fraction of a full
    // turn, so the small length error of the four arcs does not build up along the circle.
    const float d = fraction * 4.0f * quarter;
    const float a = fraction * 2.0f * kPi;
    const Vec3 expected(kRadius * std::cos(a), 0, kRadius * std::sin(a));
    const Vec3 direction(-std::sin(a), 0, std::cos(a));
    ExpectNear(expected, path.GetPointAtDistance(d), 0.01f, "point");  // 0.1% of the radius
    EXPECT_LT(AngleBetween(direction, path.GetDirectionAtDistance(d)), 0.5f) << fraction;
    // A flat loop keeps its up; the right-hand normal points away from the centre.
    ExpectNear({0, 1, 0}, path.GetUpAtDistance(d), 1e-4f, "up");
    // The expected point doubles as the outward direction because the circle is centred on the
    // origin; its length does not matter to AngleBetween.
    EXPECT_LT(AngleBetween(expected, path.GetNormalAtDistance(d)), 0.5f) << fraction;
    const Quat rotation = path.GetRotationAtDistance(d);
    EXPECT_LT(AngleBetween(direction, rotation * Vec3(0, 0, 1)), 0.5f) << fraction;
    ExpectNear({0, 1, 0}, rotation * Vec3(0, 1, 0), 1e-4f, "rotation up");
  }
}

TEST(VertexPathTest, SamplingKeepsSpacingAndAngleLimits) {
  const std::vector<Vec3> winding = {{0, 0, 0}, {3, 1, 4}, {3.5f, 0, 12}, {-2, -1, 15}, {-6, 2, 9}};
  for (const BezierPath& shape : {MakeCircle(kRadius), BezierPath(winding), BezierPath(winding, true)}) {
    // Different limits take effect in turn: on the circle, 3 degrees is about 0.52 units and beats
    // a spacing of 2, whereas a spacing of 0.1 is about 0.57 degrees and beats the limit of 10.
    for (const VertexPathSettings& settings : {kFine, VertexPathSettings{2.0f, 3.0f}, VertexPathSettings{0.1f, 10.0f}}) {
      const VertexPath path(shape, settings);
      const PathSamples& s = path.samples(PathSpace::Local);
      ASSERT_GT(s.points.size(), 2u);
      for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
        ASSERT_LE(glm::length(s.points[i + 1] - s.points[i]), settings.maxSpacing * 1.002f) << i;
        ASSERT_LE(AngleBetween(s.tangents[i], s.tangents[i + 1]), settings.maxAngleError * 1.01f) << i;
        // Distances add up the straight chords between vertices, not the true arc length, so a
        // lookup between two vertices can interpolate evenly.
        ASSERT_NEAR(s.distances[i + 1] - s.distances[i], glm::length(s.points[i + 1] - s.points[i]), 1e-4f);
      }
      for (std::size_t i = 0; i < s.points.size(); ++i) {
        ASSERT_NEAR(glm::length(s.tangents[i]), 1.0f, 1e-5f);
        ASSERT_NEAR(glm::dot(s.tangents[i], s.ups[i]), 0.0f, 1e-5f);
        // The order of the cross product fixes the side: up +y and travel +z give a normal of +x.
        ExpectNear(glm::cross(s.ups[i], s.tangents[i]), s.normals[i], 1e-5f, "normal");
      }
    }
  }
}

// ---- Ends of the path -------------------------------------------------------------------

struct EndCase {
  float distance;
  EndOfPathInstruction end;
  float resolved;  // on the straight path of length 10
};

class VertexPathEndTest : public ::testing::TestWithParam<EndCase> {};

// The same case goes through all three entry points. A distance of 12 under Loop resolves to 2,
// and time 1.2 must reach the same point, as time is distance divided by length.
TEST_P(VertexPathEndTest, DistanceBeyondTheEndsFollowsTheInstruction) {
  const EndCase c = GetParam();
  const VertexPath path(MakeStraight(), VertexPathSettings{1.0f, 1.0f});
  EXPECT_NEAR(path.ResolveDistance(c.distance, c.end), c.resolved, 1e-4f);
  ExpectNear(kSlant * c.resolved, path.GetPointAtDistance(c.distance, c.end), 1e-4f, "point");
  ExpectNear(kSlant * c.resolved, path.GetPointAtTime(c.distance / 10.0f, c.end), 1e-4f, "point at time");
}

// Loop takes the remainder by 10 and keeps it non-negative: -23 + 30 = 7. Reverse repeats every 20
// and folds the second half back: 38 leaves 18, and 20 - 18 = 2; -13 + 20 = 7 needs no fold. Stop
// clamps to 0 and 10.
INSTANTIATE_TEST_SUITE_P(
    Table, VertexPathEndTest,
    ::testing::Values(EndCase{3, EndOfPathInstruction::Loop, 3}, EndCase{12, EndOfPathInstruction::Loop, 2},
                      EndCase{37.5f, EndOfPathInstruction::Loop, 7.5f}, EndCase{-3, EndOfPathInstruction::Loop, 7},
                      EndCase{-23, EndOfPathInstruction::Loop, 7}, EndCase{20.5f, EndOfPathInstruction::Loop, 0.5f},
                      EndCase{3, EndOfPathInstruction::Reverse, 3}, EndCase{12, EndOfPathInstruction::Reverse, 8},
                      EndCase{20, EndOfPathInstruction::Reverse, 0}, EndCase{25, EndOfPathInstruction::Reverse, 5},
                      EndCase{38, EndOfPathInstruction::Reverse, 2}, EndCase{-3, EndOfPathInstruction::Reverse, 3},
                      EndCase{-13, EndOfPathInstruction::Reverse, 7}, EndCase{10, EndOfPathInstruction::Reverse, 10},
                      EndCase{3, EndOfPathInstruction::Stop, 3}, EndCase{12, EndOfPathInstruction::Stop, 10},
                      EndCase{-3, EndOfPathInstruction::Stop, 0}, EndCase{1e9f, EndOfPathInstruction::Stop, 10}));

TEST(VertexPathTest, DistancesThatAreNotNumbersReadAsSafeEnds) {
  const VertexPath path(MakeStraight());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(path.ResolveDistance(nan, EndOfPathInstruction::Stop), 0.0f);
  // Infinity has no remainder by the length, so Loop and Reverse fall back to the start; with
  // Stop, positive infinity can still be clamped to the end.
  EXPECT_EQ(path.ResolveDistance(inf, EndOfPathInstruction::Loop), 0.0f);
  EXPECT_EQ(path.ResolveDistance(-inf, EndOfPathInstruction::Reverse), 0.0f);
  EXPECT_NEAR(path.ResolveDistance(inf, EndOfPathInstruction::Stop), 10.0f, 1e-4f);
  const Vec3 p = path.GetPointAtDistance(nan);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(VertexPathTest, LoopOverTheSeamOfAClosedPathIsSmooth) {
  const VertexPath path(MakeCircle(kRadius), kFine);
  // A rider going round twice, backwards across zero and forwards across the length.
  const float step = 0.05f;
  // Starting values are taken before the loop so that its first pass already compares two
  // neighbouring samples.
  Quat previous = path.GetRotationAtDistance(-5.0f);
  Vec3 previousPoint = path.GetPointAtDistance(-5.0f);
  // A step of 0.05 on radius 10 is about 0.29 degrees of turn. Samples this close make a jump at
  // the seam show up as one oversized step, in rotation or in position.
  for (float d = -5.0f + step; d < 2.0f * path.length(); d += step) {
    const Quat rotation = path.GetRotationAtDistance(d);
    const Vec3 point = path.GetPointAtDistance(d);
    ASSERT_LT(Angle(previous, rotation), 0.6f) << d;
    ASSERT_NEAR(glm::length(point - previousPoint), step, 1e-3f) << d;
    previous = rotation;
    previousPoint = point;
  }
}

// ---- Closest point ----------------------------------------------------------------------

TEST(VertexPathTest, ClosestDistanceForPointsBesideThePath) {
  const VertexPath straight(MakeStraight(), VertexPathSettings{1.0f, 1.0f});
  // Perpendicular to the path, so moving a point along it leaves the closest distance unchanged.
  const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), kSlant));
  struct Case {
    Vec3 point;
    float distance;
  };
  // The last two points lie before the start and beyond the end, where the answer must clamp to 0
  // and 10 rather than follow the line further.
  for (const Case& c : std::vector<Case>{{kSlant * 3.0f + side * 2.0f, 3},
                                         {kSlant * 6.5f - side * 0.5f + Vec3(0, 0, 0), 6.5f},
                                         {kSlant * -4.0f, 0},
                                         {kSlant * 15.0f + side, 10}}) {
    EXPECT_NEAR(straight.GetClosestDistanceAlongPath(c.point), c.distance, 1e-3f);
    EXPECT_NEAR(straight.GetClosestTimeOnPath(c.point), c.distance / 10.0f, 1e-4f);
    ExpectNear(kSlant * c.distance, straight.GetClosestPointOnPath(c.point), 1e-3f, "closest point");
  }

  const VertexPath circle(MakeCircle(kRadius), kFine);
  for (const float a : {0.3f, 1.7f, 3.0f, 5.9f}) {
    for (const float r : {0.5f * kRadius, 1.5f * kRadius}) {
      // Neither the height of 2 nor the radius changes which circle point is nearest, so the angle
      // alone decides: a = 0.3 gives 0.3 / (2 pi), about 0.048 of the length. The angle 5.9 tests
      // the stretch just before the seam.
      const Vec3 p(r * std::cos(a), 2.0f, r * std::sin(a));
      EXPECT_NEAR(circle.GetClosestDistanceAlongPath(p) / circle.length(), a / (2.0f * kPi), 1e-3f) << a;
    }
  }
}

// ---- The owner's transform --------------------------------------------------------------

TEST(VertexPathTest, MovingTheOwnerMovesTheAnswers) {
  VertexPath path(MakeStraight(), VertexPathSettings{1.0f, 1.0f});
  glm::mat4 m = glm::translate(glm::mat4(1.0f), Vec3(5, -2, 7));
  m = glm::rotate(m, glm::radians(90.0f), Vec3(0, 1, 0));
  // glm multiplies on the right, so a point is scaled first, then turned, then moved.
  m = glm::scale(m, Vec3(2.0f));
  ASSERT_TRUE(path.SetLocalToWorld(m));
  // Dividing out the uniform scale of 2 leaves a pure rotation, which keeps directions and ups at
  // unit length.
  const glm::mat3 turn = glm::mat3(m) / 2.0f;

  EXPECT_NEAR(path.length(), 20.0f, 1e-3f);
  // Local samples ignore the matrix, so this up can be turned by hand and compared with the world
  // answer.
  const Vec3 localUp = path.samples(PathSpace::Local).ups[0];
  for (const float d : {0.0f, 5.0f, 13.0f, 20.0f}) {
    // World distances are twice the local ones: 13 along the moved path is 6.5 along the original.
    const Vec3 expected = Vec3(m * Vec4(kSlant * (d / 2.0f), 1.0f));
    ExpectNear(expected, path.GetPointAtDistance(d, EndOfPathInstruction::Stop), 1e-3f, "point");
    ExpectNear(turn * kSlant, path.GetDirectionAtDistance(d, EndOfPathInstruction::Stop), 1e-4f, "direction");
    ExpectNear(turn * localUp, path.GetUpAtDistance(d, EndOfPathInstruction::Stop), 1e-4f, "up");
    const Quat rotation = path.GetRotationAtDistance(d, EndOfPathInstruction::Stop);
    ExpectNear(turn * kSlant, rotation * Vec3(0, 0, 1), 1e-4f, "rotation forward");
  }
  // The offset (0.4, -0.8, 0) is perpendicular to the path, as 0.4 * 2 - 0.8 * 1 = 0, so the
  // nearest point stays at local 3, which is world 6.
  const Vec3 beside = Vec3(m * Vec4(kSlant * 3.0f + Vec3(0.4f, -0.8f, 0), 1.0f));
  EXPECT_NEAR(path.GetClosestDistanceAlongPath(beside), 6.0f, 1e-2f);

  // Rebuilding keeps the matrix; identity brings the local answers back.
  path.Build(MakeStraight(), VertexPathSettings{1.0f, 1.0f});
  EXPECT_NEAR(path.length(), 20.0f, 1e-3f);
  ASSERT_TRUE(path.SetLocalToWorld(glm::mat4(1.0f)));
  EXPECT_NEAR(path.length(), 10.0f, 1e-4f);
  ExpectNear(kSlant * 4.0f, path.GetPointAtDistance(4.0f), 1e-4f);
}

TEST(VertexPathTest, StretchedOrMirroredOwnersKeepUprightFrames) {
  for (const Vec3& scale : {Vec3(1, 3, 1), Vec3(-1, 1, 1)}) {
    VertexPath path(MakeStraight(), VertexPathSettings{1.0f, 1.0f});
    const glm::mat4 m = glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, Vec3(1, 0, 0)), scale);
    ASSERT_TRUE(path.SetLocalToWorld(m));
    const Vec3 direction = glm::normalize(glm::mat3(m) * kSlant);
    // A straight line stretches by one factor all along. Scaling y by 3 turns (2, 1, 2) / 3 into
    // (2, 3, 2) / 3, about 1.374 long, so the path measures about 13.74; mirroring keeps it at 10.
    EXPECT_NEAR(path.length(), glm::length(glm::mat3(m) * kSlant) * 10.0f, 1e-3f);
    for (const float t : {0.0f, 0.35f, 1.0f}) {
      ExpectNear(Vec3(m * Vec4(kSlant * (10.0f * t), 1.0f)), path.GetPointAtTime(t, EndOfPathInstruction::Stop), 1e-3f);
      // A quaternion cannot hold a mirrored frame. Mapping all three axes through the mirroring
      // matrix would give one, so the normal has to follow from the up and the direction for these
      // checks to agree.
      const Quat rotation = path.GetRotationAtTime(t, EndOfPathInstruction::Stop);
      ExpectNear(direction, rotation * Vec3(0, 0, 1), 1e-4f, "forward");
      ExpectNear(path.GetUpAtTime(t, EndOfPathInstruction::Stop), rotation * Vec3(0, 1, 0), 1e-4f, "up");
      ExpectNear(path.GetNormalAtTime(t, EndOfPathInstruction::Stop), rotation * Vec3(1, 0, 0), 1e-4f, "normal");
      // The up stays on the side the owner's up went to.
      EXPECT_GT(glm::dot(path.GetUpAtTime(t, EndOfPathInstruction::Stop), glm::mat3(m) * Vec3(0, 1, 0)), 0.0f);
    }
  }
}

TEST(VertexPathTest, BadMatricesAreRefusedAndThePreviousOneStays) {
  VertexPath path(MakeStraight());
  const glm::mat4 moved = glm::translate(glm::mat4(1.0f), Vec3(0, 3, 0));
  ASSERT_TRUE(path.SetLocalToWorld(moved));
  glm::mat4 broken = moved;
  broken[0][0] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(path.SetLocalToWorld(broken));
  EXPECT_NE(path.lastError().find("not finite"), std::string::npos);
  // A zero scale on y flattens space, so the matrix has no inverse even though its entries are
  // finite.
  EXPECT_FALSE(path.SetLocalToWorld(glm::scale(moved, Vec3(1, 0, 1))));
  EXPECT_NE(path.lastError().find("singular"), std::string::npos);
  // Both refusals must leave the accepted matrix in force, for the getter as well as for the
  // queries.
  EXPECT_EQ(path.localToWorld(), moved);
  ExpectNear({0, 3, 0}, path.GetPointAtDistance(0), 1e-5f);
}

// ---- Frames -----------------------------------------------------------------------------

TEST(VertexPathTest, RollTwistsTheUpAboutTheDirectionOfTravel) {
  BezierPath shape({{0, 0, 0}, {0, 0, 10}});
  // Anchor 0 keeps a roll of 0, so the roll grows evenly with distance: 2.5 of 10 units gives 22.5
  // of the 90 degrees.
  shape.SetRoll(1, 90.0f);
  const VertexPath path(shape, kFine);
  struct Case {
    float distance;
    float roll;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {2.5f, 22.5f}, {5, 45}, {10, 90}}) {
    // A positive roll about +z carries +y towards -x, which is why the up ends at (-1, 0, 0).
    const Vec3 up = AngleAxis(c.roll, {0, 0, 1}) * Vec3(0, 1, 0);
    ExpectNear(up, path.GetUpAtDistance(c.distance, EndOfPathInstruction::Stop), 1e-3f, "up");
    const Quat rotation = path.GetRotationAtDistance(c.distance, EndOfPathInstruction::Stop);
    ExpectNear(up, rotation * Vec3(0, 1, 0), 1e-3f, "rotation up");
    ExpectNear({0, 0, 1}, rotation * Vec3(0, 0, 1), 1e-4f, "rotation forward");
  }
  ExpectNear({-1, 0, 0}, path.GetUpAtDistance(10, EndOfPathInstruction::Stop), 1e-4f, "up at the end");
}

TEST(VertexPathTest, RollOnACurveTurnsTheUntwistedFrame) {
  // A quarter circle of radius 10 from +z round to +x, flat, with and without a twist.
  BezierPath shape({{0, 0, 0}, {10, 0, 10}});
  // The handle length is 0.5523 of the radius, the same fraction the full circle uses.
  shape.SetHandles(0, {0, 0, -5.523f}, {0, 0, 5.523f});
  shape.SetHandles(1, {-5.523f, 0, 0}, {5.523f, 0, 0});
  const VertexPath plain(shape, kFine);
  shape.SetRoll(1, 90.0f);
  const VertexPath twisted(shape, kFine);
  // Roll must not affect the sampled length; otherwise equal distances on the two paths would be
  // different places and the comparison below would mean nothing.
  ASSERT_NEAR(plain.length(), twisted.length(), 1e-5f);
  const float length = plain.length();
  for (const float f : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
    const float d = f * length;
    const Vec3 tangent = plain.GetDirectionAtDistance(d, EndOfPathInstruction::Stop);
    // The twist is applied to the untwisted up at the same distance, about the local tangent:
    // halfway along, that is 45 degrees.
    const Vec3 expected = AngleAxis(90.0f * f, tangent) * plain.GetUpAtDistance(d, EndOfPathInstruction::Stop);
    ExpectNear(expected, twisted.GetUpAtDistance(d, EndOfPathInstruction::Stop), 2e-3f, "twisted up");
  }
  // At the end travel is along +x: rolled by 90 the up has turned from +y to +z.
  ExpectNear({0, 0, 1}, twisted.GetUpAtDistance(length, EndOfPathInstruction::Stop), 1e-3f, "up at the end");
}

// Sum of the turns of the up about the tangent from vertex to vertex, degrees: each up is
// carried to the next tangent by the smallest rotation, then compared with the next up.
float TotalTwist(const PathSamples& s) {
  float total = 0.0f;
  for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
    const Vec3 axis = glm::cross(s.tangents[i], s.tangents[i + 1]);
    // The cross product's length is the sine and the dot product the cosine of the turn between
    // the unit tangents.
    const float turn = std::atan2(glm::length(axis), glm::dot(s.tangents[i], s.tangents[i + 1]));
    // On straight pieces the tangents are parallel and the axis has no length, so normalizing it
    // would divide by zero; the up is carried over unchanged.
    const Vec3 carried = glm::length(axis) > 1e-9f ? glm::angleAxis(turn, glm::normalize(axis)) * s.ups[i] : s.ups[i];
    // The angle is signed, positive for a right-handed turn about the tangent. Opposite twists
    // therefore cancel, and the sum is the net twist.
    total += std::atan2(glm::dot(glm::cross(carried, s.ups[i + 1]), s.tangents[i + 1]), glm::dot(carried, s.ups[i + 1]));
  }
  return total * 180.0f / kPi;
}

TEST(VertexPathTest, FramesDoNotTwistOnAHelixExceptByRoll) {
  // Two turns of a helix: its Frenet frame, or world up pressed onto each normal plane,
  // would turn about the tangent by some 240 degrees on the way.
  std::vector<Vec3> anchors;
  // Thirteen anchors 60 degrees apart make 720 degrees, two full turns, rising 3 units per anchor
  // to a height of 36.
  for (int i = 0; i <= 12; ++i) {
    const float a = static_cast<float>(i) * kPi / 3.0f;
    anchors.emplace_back(8.0f * std::cos(a), 3.0f * static_cast<float>(i), 8.0f * std::sin(a));
  }
  BezierPath shape(anchors);
  // The temporary path lives until the end of the full expression, so its samples are still there
  // while TotalTwist reads them.
  EXPECT_NEAR(TotalTwist(VertexPath(shape, kFine).samples(PathSpace::Local)), 0.0f, 0.5f);
  // Index 12 is the last anchor, so the whole 120 degrees must appear as net twist between the two
  // ends.
  shape.SetRoll(12, 120.0f);
  EXPECT_NEAR(TotalTwist(VertexPath(shape, kFine).samples(PathSpace::Local)), 120.0f, 0.5f);
}

TEST(VertexPathTest, ClosedFrameMeetsItselfWithoutAJump) {
  // A loop that spirals up one turn and drops back: carried round without twist the frame
  // comes back turned by some 70 degrees, which the path must spread along its length.
  BezierPath shape({{10, 0, 0}, {0, 3, 10}, {-10, 6, 0}, {0, 9, -10}, {10, 12, 0}, {14, 6, -2}}, true);
  shape.SetRoll(2, 40.0f);
  const VertexPath path(shape, kFine);
  const PathSamples& s = path.samples(PathSpace::Local);
  // The last sample of a closed path lies on the first one, so their ups must match or the frame
  // would snap at the seam.
  ExpectNear(s.ups.front(), s.ups.back(), 1e-6f, "seam");
  for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
    // Between neighbours the up turns no more than the tangent does, plus a little twist.
    ASSERT_LT(AngleBetween(s.ups[i], s.ups[i + 1]), AngleBetween(s.tangents[i], s.tangents[i + 1]) + 2.0f) << i;
  }
  ExpectNear(path.GetUpAtDistance(0.01f), path.GetUpAtDistance(-0.01f), 0.01f, "across the seam");
}

TEST(VertexPathTest, CornersAndRepeatedAnchorsGiveUnitDirections) {
  // Anchors 1 and 2 coincide, and their handles are set to zero below. The middle segment shrinks
  // to a point with no direction of its own, and the path has a sharp corner there.
  BezierPath shape({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 5}});
  shape.SetHandles(1, {0, 0, 0}, {0, 0, 0});
  shape.SetHandles(2, {0, 0, 0}, {0, 0, 0});
  const VertexPath path(shape, VertexPathSettings{1.0f, 1.0f});
  EXPECT_NEAR(path.length(), 10.0f, 1e-4f);
  EXPECT_LT(AngleBetween({0, 0, 1}, path.GetDirectionAtDistance(2.5f)), 0.01f);
  EXPECT_LT(AngleBetween({1, 0, 0}, path.GetDirectionAtDistance(7.5f)), 0.01f);
  // Distance 5 is where travel along +z meets travel along +x; the direction there must be halfway
  // between them rather than either one.
  EXPECT_LT(AngleBetween({1, 0, 1}, path.GetDirectionAtDistance(5.0f)), 0.01f);  // the mitre
  const PathSamples& s = path.samples(PathSpace::World);
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    // Normalizing a zero vector gives NaN, which fails this check, so a vertex that took its
    // direction from the collapsed segment would be caught.
    ASSERT_NEAR(glm::length(s.tangents[i]), 1.0f, 1e-5f) << i;
    ASSERT_NEAR(glm::length(s.ups[i]), 1.0f, 1e-5f) << i;
  }
}

// ---- Building ---------------------------------------------------------------------------

TEST(VertexPathTest, PathsWithoutLengthGiveOneVertexAndAMessage) {
  struct Case {
    std::vector<Vec3> anchors;
    Vec3 point;
  };
  // No anchors give the origin, a single anchor gives itself, and two equal anchors give their
  // shared position.
  for (const Case& c : std::vector<Case>{{{}, {0, 0, 0}}, {{{1, 2, 3}}, {1, 2, 3}}, {{{4, 4, 4}, {4, 4, 4}}, {4, 4, 4}}}) {
    VertexPath path;
    // False reports the missing length, yet the path stays usable: the queries below return the
    // one point and a unit direction.
    EXPECT_FALSE(path.Build(BezierPath(c.anchors)));
    EXPECT_FALSE(path.lastError().empty());
    EXPECT_EQ(path.vertexCount(), 1u);
    EXPECT_EQ(path.length(), 0.0f);
    for (const float d : {-5.0f, 0.0f, 3.0f}) {
      ExpectNear(c.point, path.GetPointAtDistance(d), 0.0f);
      EXPECT_NEAR(glm::length(path.GetDirectionAtDistance(d)), 1.0f, 1e-6f);
    }
    ExpectNear(c.point, path.GetClosestPointOnPath({9, 9, 9}), 0.0f);
    // Time is distance over length, so a length of zero must yield 0 here and not the NaN of 0 /
    // 0.
    EXPECT_EQ(path.GetClosestTimeOnPath({9, 9, 9}), 0.0f);
  }
}

TEST(VertexPathTest, BadSettingsFallBackWithAMessage) {
  VertexPath path;
  // Both settings are unusable and are replaced by their defaults. The build still samples the
  // whole path; false here means corrected, not refused.
  EXPECT_FALSE(path.Build(MakeStraight(), VertexPathSettings{0.0f, -1.0f}));
  EXPECT_NE(path.lastError().find("maxAngleError"), std::string::npos) << path.lastError();
  EXPECT_EQ(path.settings().maxSpacing, VertexPathSettings{}.maxSpacing);
  EXPECT_EQ(path.settings().maxAngleError, VertexPathSettings{}.maxAngleError);
  EXPECT_NEAR(path.length(), 10.0f, 1e-4f);

  // Spacing so fine that the vertex count would explode is coarsened.
  EXPECT_FALSE(path.Build(MakeStraight(), VertexPathSettings{1e-6f, 1.0f}));
  EXPECT_NE(path.lastError().find("maxSpacing"), std::string::npos) << path.lastError();
  EXPECT_LE(path.vertexCount(), 250001u);
  EXPECT_NEAR(path.length(), 10.0f, 1e-2f);
}

// Anchors and settings that would make the sampling run without end or convert a
// non-finite length into a count: each build ends quickly, within the vertex cap, with a
// message where the path could not be sampled as asked.
struct HostileShape {
  const char* label;
  std::vector<Vec3> anchors;
  VertexPathSettings settings;
  bool closed;
  bool sampled;  // false: refused, drawn as one vertex
};

// GoogleTest finds this overload through the type's namespace and prints the label in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const HostileShape& c, std::ostream* os) { *os << c.label; }

class VertexPathHostileTest : public ::testing::TestWithParam<HostileShape> {};

TEST_P(VertexPathHostileTest, BuildsWithinTheVertexCapOrRefuses) {
  const HostileShape& c = GetParam();
  VertexPath path;
  const bool built = path.Build(BezierPath(c.anchors, c.closed), c.settings);
  // Corrected and refused shapes both return false, so the sampled flag is what tells them apart
  // below.
  EXPECT_FALSE(built) << "each of these shapes is corrected or refused with a message";
  EXPECT_FALSE(path.lastError().empty());
  EXPECT_LE(path.vertexCount(), 250000u);
  EXPECT_TRUE(std::isfinite(path.length())) << path.length();
  if (c.sampled) {
    EXPECT_GT(path.vertexCount(), 1u);
    EXPECT_GT(path.length(), 0.0f);
  } else {
    EXPECT_EQ(path.vertexCount(), 1u);
  }
  // The far negative distance and NaN go through the default end instruction, which must still
  // give a finite point even on a path reduced to one vertex.
  for (float d : {0.0f, path.length() * 0.5f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
    const Vec3 p = path.GetPointAtDistance(d);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << d;
  }
}

std::vector<Vec3> Zigzag(int count, float step) {
  std::vector<Vec3> out;
  // Anchors alternate between y = 0 and y = step while x advances by step, so the line between
  // neighbours turns by 90 degrees at every inner anchor.
  for (int i = 0; i < count; ++i) out.emplace_back(static_cast<float>(i) * step, (i % 2) ? step : 0.0f, 0.0f);
  return out;
}

// Float ends near 3.4e38. Squaring 1e20 gives 1e40 and overflows, as does the span from -3e38 to
// 3e38, while 1e17 squared is 1e34 and fits. The long zigzag covers over 1e10 units, which at a
// spacing of 1e-3 asks for more than 1e13 pieces, far beyond a 32-bit count.
INSTANTIATE_TEST_SUITE_P(
    Shapes, VertexPathHostileTest,
    ::testing::Values(
        HostileShape{"anchors_at_1e20", {{0, 0, 0}, {1e20f, 0, 0}, {1e20f, 1e20f, 0}}, {}, false, false},
        HostileShape{"anchors_at_float_max", {{-3e38f, 0, 0}, {3e38f, 3e38f, 3e38f}}, {}, true, false},
        HostileShape{"far_anchors_within_reach", {{0, 0, 0}, {1e17f, 0, 0}, {1e17f, 1e17f, 0}}, {}, false, true},
        HostileShape{"tight_zigzag_with_the_finest_angle", Zigzag(4000, 0.01f), {1e-3f, 0.0f}, false, true},
        HostileShape{"long_zigzag_with_a_fine_spacing", Zigzag(9000, 1e6f), {1e-3f, 0.05f}, true, true}),
    [](const ::testing::TestParamInfo<HostileShape>& info) { return std::string(info.param.label); });

TEST(VertexPathTest, MoreSegmentsThanTheVertexCapAreRefused) {
  std::vector<Vec3> anchors;
  // An open path has one segment fewer than anchors, so these make 250000 segments, the number the
  // message must mention.
  for (int i = 0; i < 250001; ++i) anchors.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
  VertexPath path;
  EXPECT_FALSE(path.Build(BezierPath(anchors)));
  EXPECT_NE(path.lastError().find("250000 segments"), std::string::npos) << path.lastError();
  EXPECT_EQ(path.vertexCount(), 1u);
}

TEST(VertexPathTest, RemembersTheVersionItWasBuiltFrom) {
  BezierPath shape = MakeStraight();
  VertexPath path;
  // A path that was never built reports version 0.
  EXPECT_EQ(path.sourceVersion(), 0u);
  path.Build(shape);
  EXPECT_EQ(path.sourceVersion(), shape.version());
  shape.SetAnchor(2, kSlant * 12.0f);
  // Editing the shape changes its version but does not touch the built path. Comparing the two
  // versions tells a caller that a rebuild is due.
  EXPECT_NE(path.sourceVersion(), shape.version());
  path.Build(shape);
  EXPECT_EQ(path.sourceVersion(), shape.version());
  // Moving the last anchor from 10 to 12 along the same line must show in the length after the
  // second Build.
  EXPECT_NEAR(path.length(), 12.0f, 1e-2f);
}

}  // namespace
}  // namespace platform
