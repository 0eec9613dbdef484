/*
 * Lays a flat road along path samples by placing one ring of vertices per sample and joining
 * neighbouring rings with triangles. The first loop writes the vertices in a fixed order within
 * the ring, and the second relies on that order for its index offsets, so the two must change
 * together. A solid road on an open path then gets a separate cap at each end.
 */
#include "platform/paths/RoadMesh.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/math/Text.h"
#include "platform/paths/MeshWinding.h"

namespace platform {

using paths_detail::AddOutwardTriangle;

std::string RoadMesh::CheckShape() const {
  if (!std::isfinite(roadWidth) || roadWidth <= 0.0f) return "roadWidth " + FormatFloat(roadWidth) + " must be > 0";
  // Zero is allowed here, unlike for the width: it selects the form without sides and caps.
  if (!std::isfinite(thickness) || thickness < 0.0f) return "thickness " + FormatFloat(thickness) + " must be >= 0";
  return {};
}

MeshData RoadMesh::Lay(const VertexPath& path, const PathSamples& s) const {
  const std::size_t n = s.points.size();
  const bool solid = thickness > 0.0f;
  const std::uint32_t ring = solid ? 8 : 4;
  const bool caps = solid && !path.closed();
  MeshData mesh;
  const std::size_t vertices = n * ring + (caps ? 8 : 0);
  mesh.positions.reserve(vertices);
  mesh.normals.reserve(vertices);
  mesh.uvs.reserve(vertices);
  // An open solid road of 3 samples has 3 * 8 + 8 = 32 vertices and (2 * 8 + 4) * 3 = 60 indices.
  mesh.indices.reserve(((n - 1) * (solid ? 8 : 4) + (caps ? 4 : 0)) * 3);

  auto add = [&mesh](const Vec3& p, const Vec3& normal, float u, float v) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(normal);
    mesh.uvs.emplace_back(u, v);
  };
  const float half = 0.5f * roadWidth;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 side = s.normals[i] * half;
    const Vec3 down = -s.ups[i] * thickness;
    const Vec3 topLeft = s.points[i] - side;
    const Vec3 topRight = s.points[i] + side;
    const float v = s.distances[i] / textureRepeatLength;
    add(topLeft, s.ups[i], 0.0f, v);
    add(topRight, s.ups[i], 1.0f, v);
    // With thickness 0 the bottom lies exactly on the top, and only its normal and winding tell
    // the two faces apart.
    add(topLeft + down, -s.ups[i], 1.0f, v);
    add(topRight + down, -s.ups[i], 0.0f, v);
    if (solid) {
      add(topLeft, -s.normals[i], 0.0f, v);
      add(topLeft + down, -s.normals[i], 1.0f, v);
      add(topRight, s.normals[i], 0.0f, v);
      add(topRight + down, s.normals[i], 1.0f, v);
    }
  }
  // Samples of a closed path end where they began, so joining n - 1 gaps closes the loop without
  // wrapping indices, and v runs on to the full length.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const auto a = static_cast<std::uint32_t>(i) * ring;  // this ring
    const std::uint32_t b = a + ring;                      // the next one
    // Top (faces up) and bottom (faces down).
    AddOutwardTriangle(mesh, a + 0, b + 0, a + 1);
    AddOutwardTriangle(mesh, a + 1, b + 0, b + 1);
    AddOutwardTriangle(mesh, a + 2, a + 3, b + 2);
    AddOutwardTriangle(mesh, a + 3, b + 3, b + 2);
    // A ring without sides has only four vertices, so a + 4 would already belong to the next ring.
    if (solid) {
      // Left side (faces -normal) and right side (faces +normal).
      AddOutwardTriangle(mesh, a + 5, b + 5, a + 4);
      AddOutwardTriangle(mesh, a + 4, b + 5, b + 4);
      AddOutwardTriangle(mesh, a + 7, a + 6, b + 7);
      AddOutwardTriangle(mesh, a + 6, b + 6, b + 7);
    }
  }
  if (caps) {
    for (const bool atStart : {true, false}) {
      const std::size_t i = atStart ? 0 : n - 1;
      const Vec3 outward = atStart ? -s.tangents[i] : s.tangents[i];
      const Vec3 side = s.normals[i] * half;
      const Vec3 down = -s.ups[i] * thickness;
      // Taken before the four corners are added, so c is the index of the first of them.
      const auto c = static_cast<std::uint32_t>(mesh.positions.size());
      add(s.points[i] - side, outward, 0.0f, 0.0f);         // top left
      add(s.points[i] + side, outward, 1.0f, 0.0f);         // top right
      add(s.points[i] - side + down, outward, 0.0f, 1.0f);  // bottom left
      add(s.points[i] + side + down, outward, 1.0f, 1.0f);  // bottom right
      // The two caps face opposite ways along the path, so the same corners need opposite winding.
      if (atStart) {
        AddOutwardTriangle(mesh, c + 2, c + 0, c + 3);
        AddOutwardTriangle(mesh, c + 0, c + 1, c + 3);
      } else {
        AddOutwardTriangle(mesh, c + 2, c + 3, c + 0);
        AddOutwardTriangle(mesh, c + 0, c + 3, c + 1);
      }
    }
  }
  return mesh;
}

}  // namespace platform
