#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

std::atomic<std::uint64_t> g_nextMeshId{1};

constexpr float kPi = std::numbers::pi_v<float>;

std::uint32_t AddVertex(MeshData& mesh, const Vec3& position, const Vec3& normal, const Vec2& uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Appends the triangle so that it is seen from the side `outward` points to. MeshData's
// winding (counter-clockwise from outside in the left-handed frame) is the order where
// glm's cross(b - a, c - a) points inwards. Triangles without area (at a pole) are dropped.
void AddTriangleFacing(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
  const Vec3& pa = mesh.positions[a];
  const Vec3 n = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
  if (glm::dot(n, n) < 1e-14f) return;
  if (glm::dot(n, outward) > 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Two triangles of the quad a b c d (in order around it), seen from `outward`.
void AddQuadFacing(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                   const Vec3& outward) {
  AddTriangleFacing(mesh, a, b, c, outward);
  AddTriangleFacing(mesh, a, c, d, outward);
}

Vec3 SphereNormal(float theta, float phi) {
  return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// Rings of a surface of revolution around y: each ring is (theta from +y, y offset).
// `radius` is the sphere radius of the rings' normals; positions are normal * radius + offset.
MeshData RevolvedRings(const std::vector<std::pair<float, float>>& rings, float radius, int segments) {
  MeshData mesh;
  const int columns = segments + 1;  // the seam column is duplicated for its texture coordinate
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const auto [theta, offset] = rings[i];
    for (int j = 0; j < columns; ++j) {
      const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const Vec3 n = SphereNormal(theta, phi);
      AddVertex(mesh, n * radius + Vec3(0, offset, 0), n,
                {static_cast<float>(j) / static_cast<float>(segments),
                 static_cast<float>(i) / static_cast<float>(rings.size() - 1)});
    }
  }
  for (std::size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      const auto row = static_cast<std::uint32_t>(i * static_cast<std::size_t>(columns));
      const auto next = row + static_cast<std::uint32_t>(columns);
      const auto col = static_cast<std::uint32_t>(j);
      const std::uint32_t a = row + col, b = row + col + 1, c = next + col + 1, d = next + col;
      const Vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
      AddQuadFacing(mesh, a, b, c, d, outward);
    }
  return mesh;
}

}  // namespace

Mesh::Mesh(MeshData data, std::string name) : data_(std::move(data)), id_(g_nextMeshId++), name_(std::move(name)) {
  if (data_.normals.size() != data_.positions.size()) {
    data_.normals.assign(data_.positions.size(), Vec3(0.0f));
    for (std::size_t t = 0; t + 2 < data_.indices.size(); t += 3) {
      const std::uint32_t a = data_.indices[t], b = data_.indices[t + 1], c = data_.indices[t + 2];
      if (a >= data_.positions.size() || b >= data_.positions.size() || c >= data_.positions.size()) continue;
      // Inwards by MeshData's winding, so negate; its length weights by area.
      const Vec3 n = -glm::cross(data_.positions[b] - data_.positions[a], data_.positions[c] - data_.positions[a]);
      data_.normals[a] += n;
      data_.normals[b] += n;
      data_.normals[c] += n;
    }
    for (Vec3& n : data_.normals) {
      const float length = glm::length(n);
      n = length > 1e-12f ? n / length : Vec3(0, 1, 0);
    }
  }
  if (data_.uvs.size() != data_.positions.size()) data_.uvs.assign(data_.positions.size(), Vec2(0.0f));
  if (!data_.positions.empty()) {
    Vec3 lo = data_.positions.front(), hi = lo;
    for (const Vec3& p : data_.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
}

const std::vector<std::pair<std::string, int>>& Mesh::PrimitiveNames() {
  static const std::vector<std::pair<std::string, int>> names = {
      {"None", static_cast<int>(PrimitiveType::None)},         {"Cube", static_cast<int>(PrimitiveType::Cube)},
      {"Sphere", static_cast<int>(PrimitiveType::Sphere)},     {"Capsule", static_cast<int>(PrimitiveType::Capsule)},
      {"Cylinder", static_cast<int>(PrimitiveType::Cylinder)}, {"Quad", static_cast<int>(PrimitiveType::Quad)},
      {"Plane", static_cast<int>(PrimitiveType::Plane)},       {"RoundedSlab", static_cast<int>(PrimitiveType::RoundedSlab)},
  };
  return names;
}

const std::shared_ptr<const Mesh>& Mesh::Builtin(PrimitiveType type) {
  static const std::shared_ptr<const Mesh> none;
  // Built once, on first use, and shared by every renderer for the life of the process.
  static const std::shared_ptr<const Mesh> cube = std::make_shared<Mesh>(CreateCubeMesh(), "Cube");
  static const std::shared_ptr<const Mesh> sphere = std::make_shared<Mesh>(CreateSphereMesh(), "Sphere");
  static const std::shared_ptr<const Mesh> capsule = std::make_shared<Mesh>(CreateCapsuleMesh(), "Capsule");
  static const std::shared_ptr<const Mesh> cylinder = std::make_shared<Mesh>(CreateCylinderMesh(), "Cylinder");
  static const std::shared_ptr<const Mesh> quad = std::make_shared<Mesh>(CreateQuadMesh(), "Quad");
  static const std::shared_ptr<const Mesh> plane = std::make_shared<Mesh>(CreatePlaneMesh(), "Plane");
  static const std::shared_ptr<const Mesh> slab = std::make_shared<Mesh>(CreateRoundedSlabMesh(), "RoundedSlab");
  switch (type) {
    case PrimitiveType::Cube: return cube;
    case PrimitiveType::Sphere: return sphere;
    case PrimitiveType::Capsule: return capsule;
    case PrimitiveType::Cylinder: return cylinder;
    case PrimitiveType::Quad: return quad;
    case PrimitiveType::Plane: return plane;
    case PrimitiveType::RoundedSlab: return slab;
    case PrimitiveType::None: break;
  }
  return none;
}

MeshData CreateCubeMesh() {
  MeshData mesh;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const Vec3 tangents[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
  for (int f = 0; f < 6; ++f) {
    const Vec3 n = normals[f], u = tangents[f] * 0.5f, v = glm::cross(n, tangents[f]) * 0.5f;
    const Vec3 c = n * 0.5f;
    const std::uint32_t a = AddVertex(mesh, c - u - v, n, {0, 1});
    const std::uint32_t b = AddVertex(mesh, c + u - v, n, {1, 1});
    const std::uint32_t d = AddVertex(mesh, c + u + v, n, {1, 0});
    const std::uint32_t e = AddVertex(mesh, c - u + v, n, {0, 0});
    AddQuadFacing(mesh, a, b, d, e, n);
  }
  return mesh;
}

MeshData CreateSphereMesh(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<std::pair<float, float>> list;
  for (int i = 0; i <= rings; ++i) list.emplace_back(kPi * static_cast<float>(i) / static_cast<float>(rings), 0.0f);
  return RevolvedRings(list, 0.5f, segments);
}

MeshData CreateCapsuleMesh(int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  std::vector<std::pair<float, float>> list;
  // Upper half sphere around y = +0.5, then lower half around y = -0.5; the band between the
  // two equator rings is the straight part.
  for (int i = 0; i <= capRings; ++i)
    list.emplace_back(0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings), 0.5f);
  for (int i = 0; i <= capRings; ++i)
    list.emplace_back(0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings), -0.5f);
  return RevolvedRings(list, 0.5f, segments);
}

MeshData CreateCylinderMesh(int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  const float r = 0.5f;
  for (int j = 0; j <= segments; ++j) {
    const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    const Vec3 n(std::cos(phi), 0, std::sin(phi));
    const float u = static_cast<float>(j) / static_cast<float>(segments);
    AddVertex(mesh, n * r + Vec3(0, 1, 0), n, {u, 0});
    AddVertex(mesh, n * r + Vec3(0, -1, 0), n, {u, 1});
  }
  for (int j = 0; j < segments; ++j) {
    const auto i = static_cast<std::uint32_t>(2 * j);
    AddQuadFacing(mesh, i, i + 2, i + 3, i + 1, mesh.normals[i] + mesh.normals[i + 2]);
  }
  for (float side : {1.0f, -1.0f}) {
    const Vec3 n(0, side, 0);
    const std::uint32_t centre = AddVertex(mesh, Vec3(0, side, 0), n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      AddVertex(mesh, Vec3(std::cos(phi) * r, side, std::sin(phi) * r), n,
                {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int j = 0; j < segments; ++j)
      AddTriangleFacing(mesh, centre, first + static_cast<std::uint32_t>(j), first + static_cast<std::uint32_t>(j + 1), n);
  }
  return mesh;
}

MeshData CreateQuadMesh() {
  MeshData mesh;
  const Vec3 n(0, 0, -1);
  const std::uint32_t a = AddVertex(mesh, {-0.5f, -0.5f, 0}, n, {0, 1});
  const std::uint32_t b = AddVertex(mesh, {0.5f, -0.5f, 0}, n, {1, 1});
  const std::uint32_t c = AddVertex(mesh, {0.5f, 0.5f, 0}, n, {1, 0});
  const std::uint32_t d = AddVertex(mesh, {-0.5f, 0.5f, 0}, n, {0, 0});
  AddQuadFacing(mesh, a, b, c, d, n);
  return mesh;
}

MeshData CreatePlaneMesh(int cells) {
  cells = std::max(cells, 1);
  MeshData mesh;
  const Vec3 n(0, 1, 0);
  const float size = 10.0f;
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(cells);
      const float v = static_cast<float>(i) / static_cast<float>(cells);
      AddVertex(mesh, {(u - 0.5f) * size, 0, (v - 0.5f) * size}, n, {u, 1.0f - v});
    }
  const auto row = static_cast<std::uint32_t>(cells + 1);
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      const std::uint32_t a = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
      AddQuadFacing(mesh, a, a + 1, a + 1 + row, a + row, n);
    }
  return mesh;
}

MeshData CreateRoundedSlabMesh(int segments) {
  segments = std::max(segments, 1);
  constexpr float kRadiusX = 0.05f, kRadiusZ = 0.2f;  // corner radii, of the width and depth
  constexpr float kBevelHeight = 0.3f;                 // of the height
  constexpr float kInsetX = 0.012f, kInsetZ = 0.05f;   // how far the bevel slopes in
  // The outline around y, counter-clockwise seen from above, starting on +x: each corner an
  // ellipse quarter about its centre, the straight sides joining one corner's end to the next.
  struct OutlinePoint {
    Vec3 centre;   // of the corner's ellipse, y = 0
    float angle;   // radians around the corner
  };
  std::vector<OutlinePoint> outline;
  const float cornerX = 0.5f - kRadiusX, cornerZ = 0.5f - kRadiusZ;
  const Vec3 centres[4] = {{cornerX, 0, cornerZ}, {-cornerX, 0, cornerZ}, {-cornerX, 0, -cornerZ}, {cornerX, 0, -cornerZ}};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= segments; ++i)
      outline.push_back({centres[k], 0.5f * kPi * (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(segments))});
  const auto count = static_cast<std::uint32_t>(outline.size());
  // A point of the outline at height y, on the wall or (inset) on the top's smaller outline,
  // whose corners share the wall's centres.
  auto at = [&](const OutlinePoint& p, bool inset, float y) {
    const float rx = inset ? kRadiusX - kInsetX : kRadiusX, rz = inset ? kRadiusZ - kInsetZ : kRadiusZ;
    return p.centre + Vec3(rx * std::cos(p.angle), y, rz * std::sin(p.angle));
  };
  // The wall's outward normal of the unit box at a point of the outline (the ellipse's gradient).
  auto wallNormal = [&](const OutlinePoint& p) {
    return glm::normalize(Vec3(std::cos(p.angle) / kRadiusX, 0.0f, std::sin(p.angle) / kRadiusZ));
  };
  auto uvOf = [](const Vec3& p) { return Vec2(p.x + 0.5f, 0.5f - p.z); };

  MeshData mesh;
  const float bottom = -0.5f, shoulder = 0.5f - kBevelHeight, top = 0.5f;
  // Walls: from the bottom up to the shoulder, smooth around the corners.
  const auto walls = static_cast<std::uint32_t>(mesh.positions.size());
  for (const OutlinePoint& p : outline) {
    const Vec3 n = wallNormal(p);
    AddVertex(mesh, at(p, false, bottom), n, {p.angle / (2.0f * kPi), 1.0f});
    AddVertex(mesh, at(p, false, shoulder), n, {p.angle / (2.0f * kPi), 1.0f - kBevelHeight});
  }
  // Bevel: from the shoulder in and up to the top's edge.
  const auto bevel = static_cast<std::uint32_t>(mesh.positions.size());
  for (const OutlinePoint& p : outline) {
    const Vec3 low = at(p, false, shoulder), high = at(p, true, top);
    const Vec3 tangent(-std::sin(p.angle) * kRadiusX, 0.0f, std::cos(p.angle) * kRadiusZ);
    Vec3 n = glm::normalize(glm::cross(tangent, high - low));
    if (glm::dot(n, wallNormal(p) + Vec3(0, 1, 0)) < 0.0f) n = -n;
    AddVertex(mesh, low, n, uvOf(low));
    AddVertex(mesh, high, n, uvOf(high));
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t j = (i + 1) % count;
    const Vec3 outward = wallNormal(outline[i]) + wallNormal(outline[j]);
    AddQuadFacing(mesh, walls + 2 * i, walls + 2 * j, walls + 2 * j + 1, walls + 2 * i + 1, outward);
    const Vec3 slope = mesh.normals[bevel + 2 * i] + mesh.normals[bevel + 2 * j];
    AddQuadFacing(mesh, bevel + 2 * i, bevel + 2 * j, bevel + 2 * j + 1, bevel + 2 * i + 1, slope);
  }
  // Top and bottom: fans around their centres.
  for (const float side : {1.0f, -1.0f}) {
    const Vec3 n(0, side, 0);
    const float y = side > 0 ? top : bottom;
    const std::uint32_t centre = AddVertex(mesh, Vec3(0, y, 0), n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const OutlinePoint& p : outline) {
      const Vec3 q = at(p, side > 0, y);
      AddVertex(mesh, q, n, uvOf(q));
    }
    for (std::uint32_t i = 0; i < count; ++i) AddTriangleFacing(mesh, centre, first + i, first + (i + 1) % count, n);
  }
  return mesh;
}

}  // namespace platform
