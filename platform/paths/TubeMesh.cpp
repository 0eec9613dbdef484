/*
 * Lays a tube along path samples by sweeping a circle, spanned by each sample's up and normal, and
 * joining neighbouring rings with two triangles per side. The sines and cosines are worked out
 * once and reused for each ring, so equal k means the same angle throughout and the sides run
 * straight along the tube.
 */
#include "platform/paths/TubeMesh.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Text.h"
#include "platform/paths/MeshWinding.h"

namespace platform {

using paths_detail::AddOutwardTriangle;

std::string TubeMesh::CheckShape() const {
  if (!std::isfinite(radius) || radius <= 0.0f) return "radius " + FormatFloat(radius) + " must be > 0";
  // The upper limit also keeps vertex indices well within 32 bits: 1025 a ring times at most
  // 250000 path vertices is about 256 million.
  if (sides < 3 || sides > 1024) return "sides " + std::to_string(sides) + " must be in 3..1024";
  return {};
}

MeshData TubeMesh::Lay(const VertexPath& /*path*/, const PathSamples& s) const {
  const std::size_t n = s.points.size();
  const auto count = static_cast<std::uint32_t>(sides);
  const std::uint32_t ring = count + 1;
  MeshData mesh;
  mesh.positions.reserve(n * ring);
  mesh.normals.reserve(n * ring);
  mesh.uvs.reserve(n * ring);
  mesh.indices.reserve((n - 1) * count * 6);

  // Angles around the ring, the same for every ring.
  std::vector<float> cosines(ring);
  std::vector<float> sines(ring);
  for (std::uint32_t k = 0; k < ring; ++k) {
    // k % count gives the last vertex exactly the angle of the first; the sine of a rounded full
    // turn is not quite 0 and would leave a hairline gap at the seam.
    const double angle = 2.0 * 3.14159265358979323846 * static_cast<double>(k % count) / static_cast<double>(count);
    cosines[k] = static_cast<float>(std::cos(angle));
    sines[k] = static_cast<float>(std::sin(angle));
  }
  const float facing = insideFaces ? -1.0f : 1.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float v = s.distances[i] / textureRepeatLength;
    for (std::uint32_t k = 0; k < ring; ++k) {
      // With 4 sides, k = 0 points up, 1 along the normal, 2 down and 3 against the normal.
      const Vec3 out = s.ups[i] * cosines[k] + s.normals[i] * sines[k];
      mesh.positions.push_back(s.points[i] + out * radius);
      mesh.normals.push_back(out * facing);
      mesh.uvs.emplace_back(static_cast<float>(k) / static_cast<float>(count), v);
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const auto a = static_cast<std::uint32_t>(i) * ring;
    const std::uint32_t b = a + ring;
    for (std::uint32_t k = 0; k < count; ++k) {
      // The winding must flip together with the normals, which facing has already turned;
      // otherwise lighting and visible side would disagree.
      if (insideFaces) {
        AddOutwardTriangle(mesh, a + k, a + k + 1, b + k);
        AddOutwardTriangle(mesh, a + k + 1, b + k + 1, b + k);
      } else {
        AddOutwardTriangle(mesh, a + k, b + k, a + k + 1);
        AddOutwardTriangle(mesh, a + k + 1, b + k, b + k + 1);
      }
    }
  }
  return mesh;
}

}  // namespace platform
