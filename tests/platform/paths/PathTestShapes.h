#pragma once
// Paths of known shape and the checks the path tests share.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

#include "platform/math/MeshData.h"
#include "platform/paths/BezierPath.h"

namespace platform::paths_test {

constexpr float kPi = 3.14159265358979323846f;
/// Handle length of the four-arc circle, as a fraction of the radius.
constexpr float kCircleHandle = 0.5523f;

/// A circle of `radius` about the origin in the x-z plane (y = 0), four anchors starting at
/// (radius, 0, 0) and running towards +z, closed, with the standard circle handles. At arc
/// length s the point is radius * (cos a, 0, sin a) with a = s / radius.
inline BezierPath MakeCircle(float radius) {
  BezierPath path({{radius, 0, 0}, {0, 0, radius}, {-radius, 0, 0}, {0, 0, -radius}}, true);
  const float h = radius * kCircleHandle;
  path.SetHandles(0, {0, 0, -h}, {0, 0, h});
  path.SetHandles(1, {h, 0, 0}, {-h, 0, 0});
  path.SetHandles(2, {0, 0, h}, {0, 0, -h});
  path.SetHandles(3, {-h, 0, 0}, {h, 0, 0});
  return path;
}

/// Angle between two vectors, degrees.
inline float AngleBetween(const Vec3& a, const Vec3& b) {
  // atan2 keeps small angles exact where acos of a dot product would round them.
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * 180.0f / kPi;
}

/// Expects `actual` within `tolerance` (world units) of `expected`.
inline void ExpectNear(const Vec3& expected, const Vec3& actual, float tolerance, const char* what = "") {
  EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
  EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
  EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

/// Every normal of unit length, and every triangle wound counter-clockwise seen from the
/// side its vertex normals face, in the engine's left-handed frame: with glm's (right-handed
/// arithmetic) cross product that is cross(b - a, c - a) pointing against the normals.
inline void ExpectUnitNormalsAndWinding(const MeshData& mesh) {
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const Vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i];
    const std::uint32_t b = mesh.indices[i + 1];
    const std::uint32_t c = mesh.indices[i + 2];
    ASSERT_LT(a, mesh.positions.size());
    ASSERT_LT(b, mesh.positions.size());
    ASSERT_LT(c, mesh.positions.size());
    const Vec3 geometric = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (glm::length(geometric) < 1e-8f) continue;
    const Vec3 shading = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    ASSERT_LT(glm::dot(glm::normalize(geometric), glm::normalize(shading)), -0.9f) << "triangle " << i / 3;
  }
}

/// Smallest box around the mesh.
struct Bounds {
  Vec3 min{1e30f};
  Vec3 max{-1e30f};
};
inline Bounds BoundsOf(const MeshData& mesh) {
  Bounds b;
  for (const Vec3& p : mesh.positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

}  // namespace platform::paths_test
