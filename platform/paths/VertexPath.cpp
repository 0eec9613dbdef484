#include "platform/paths/VertexPath.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec3.hpp>

#include "platform/math/CharConv.h"
#include "platform/math/Mathf.h"
#include "platform/math/Text.h"
#include "platform/paths/BezierPath.h"

namespace platform {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;
// A path never gets more vertices than this, whatever its anchors and settings: finer
// settings are coarsened with a message, and refinement stops at it. At this size the two
// copies of the samples take about 34 MB.
constexpr std::size_t kMaxVertices = 250000;
// The farthest an anchor or handle may lie from the origin: beyond it a squared length
// overflows a float, and no length along the path could be measured.
constexpr double kMaxExtent = 1e18;
// Deepest halving of one piece of a segment for the angle limit (a cusp stops here).
constexpr int kMaxRefineDepth = 14;
constexpr float kMinAngleError = 0.05f;  // degrees

using Controls = std::array<Vec3, 4>;

// `count` as a size: NaN and anything below `lowest` give `lowest`, anything above
// `highest` (infinity too) gives `highest`. No float reaches an integer unchecked.
std::size_t ClampedCount(double count, std::size_t lowest, std::size_t highest) {
  if (!(count >= static_cast<double>(lowest))) return lowest;
  if (count >= static_cast<double>(highest)) return highest;
  return static_cast<std::size_t>(count);
}

double PolygonLength(const Controls& c) {
  double length = 0.0;
  for (int i = 0; i < 3; ++i) length += glm::length(glm::dvec3(c[i + 1]) - glm::dvec3(c[i]));
  return length;
}

Vec3 BezierPoint(const Controls& c, float t) {
  if (t >= 1.0f) return c[3];
  const float u = 1.0f - t;
  return c[0] * (u * u * u) + c[1] * (3.0f * u * u * t) + c[2] * (3.0f * u * t * t) + c[3] * (t * t * t);
}

Vec3 BezierDerivative(const Controls& c, float t) {
  const float u = 1.0f - t;
  return (c[1] - c[0]) * (3.0f * u * u) + (c[2] - c[1]) * (6.0f * u * t) + (c[3] - c[2]) * (3.0f * t * t);
}

Vec3 BezierSecondDerivative(const Controls& c, float t) {
  return (c[2] - c[1] * 2.0f + c[0]) * (6.0f * (1.0f - t)) + (c[3] - c[2] * 2.0f + c[1]) * (6.0f * t);
}

// Unit direction of travel at `t`. Where the first derivative vanishes (a handle of length
// 0) the curve still leaves along the second derivative, and arrives against it.
Vec3 BezierTangent(const Controls& c, float t, float scale) {
  const Vec3 d1 = BezierDerivative(c, t);
  const float l1 = glm::length(d1);
  if (l1 > 1e-5f * scale) return d1 / l1;
  const Vec3 d2 = BezierSecondDerivative(c, t) * (t >= 1.0f ? -1.0f : 1.0f);
  const float l2 = glm::length(d2);
  if (l2 > 1e-5f * scale) return d2 / l2;
  const Vec3 chord = c[3] - c[0];
  const float l3 = glm::length(chord);
  if (l3 > 0.0f) return chord / l3;
  return Vec3(0.0f, 0.0f, 1.0f);
}

// The up of a frame facing `tangent`, as close to `up` as possible (the engine's
// LookRotation picks the same fallback when they are parallel).
Vec3 UpFacing(const Vec3& tangent, const Vec3& up) { return LookRotation(tangent, up) * Vec3(0.0f, 1.0f, 0.0f); }

// Cuts one segment into vertices: equal arc lengths no longer than the spacing, then halves
// pieces whose tangent turns more than the angle limit, never past `kMaxVertices` in all.
class SegmentSampler {
 public:
  SegmentSampler(float spacing, float cosMaxAngle, std::vector<Vec3>& points, std::vector<Vec3>& tangents)
      : spacing_(spacing), cosMaxAngle_(cosMaxAngle), points_(points), tangents_(tangents) {}

  // Appends the vertices of the segment after its start (which the caller has placed),
  // leaving room for at least one vertex of each of the `segmentsAfter` segments to come.
  void Sample(const Controls& c, float scale, float magnitude, std::size_t segmentsAfter) {
    controls_ = &c;
    scale_ = scale;
    // Rounding of positions this far from the origin must not count as too long a step.
    slack_ = spacing_ * 0.001f + magnitude * 4e-7f;
    // Arc length table on equal parameter steps, fine enough to place equal lengths.
    const double polygon = PolygonLength(c);
    const std::size_t steps = ClampedCount(std::ceil(polygon / spacing_) * 4.0, 16, 4 * kMaxVertices);
    cumulative_.assign(steps + 1, 0.0f);
    Vec3 previous = c[0];
    for (std::size_t k = 1; k <= steps; ++k) {
      const Vec3 p = BezierPoint(c, static_cast<float>(k) / static_cast<float>(steps));
      cumulative_[k] = cumulative_[k - 1] + glm::length(p - previous);
      previous = p;
    }
    const float arc = cumulative_.back();
    // Room is left for every piece's end vertex and the segments after this one.
    const std::size_t room = kMaxVertices - std::min(kMaxVertices - 1, points_.size() + segmentsAfter);
    const std::size_t pieces = ClampedCount(std::ceil(static_cast<double>(arc) / spacing_ - 1e-4), 1, room);

    float t0 = 0.0f;
    Vec3 p0 = c[0];
    Vec3 d0 = BezierTangent(c, 0.0f, scale_);
    std::size_t k = 0;
    for (std::size_t j = 1; j <= pieces; ++j) {
      float t1 = 1.0f;
      if (j < pieces) {
        const float target = arc * static_cast<float>(j) / static_cast<float>(pieces);
        while (k < steps && cumulative_[k + 1] < target) ++k;
        const float span = k < steps ? cumulative_[k + 1] - cumulative_[k] : 0.0f;
        const float f = span > 0.0f ? (target - cumulative_[k]) / span : 0.0f;
        t1 = std::min(1.0f, (static_cast<float>(k) + f) / static_cast<float>(steps));
      }
      const Vec3 p1 = BezierPoint(c, t1);
      const Vec3 d1 = BezierTangent(c, t1, scale_);
      Refine(t0, p0, d0, t1, p1, d1, 0, (pieces - j) + segmentsAfter);
      t0 = t1;
      p0 = p1;
      d0 = d1;
    }
  }

 private:
  // Places the vertices of one piece, ending with `pb`. `after` vertices must still fit
  // once this piece is placed; a piece is halved only while the halves fit too.
  void Refine(float ta, const Vec3& pa, const Vec3& da, float tb, const Vec3& pb, const Vec3& db, int depth,
              std::size_t after) {
    if (depth < kMaxRefineDepth && points_.size() + after + 2 <= kMaxVertices) {
      const float tm = 0.5f * (ta + tb);
      const Vec3 dm = BezierTangent(*controls_, tm, scale_);
      const bool tooLong = glm::length(pb - pa) > spacing_ + slack_;
      const bool tooBent = glm::dot(da, db) < cosMaxAngle_ || glm::dot(da, dm) < cosMaxAngle_ ||
                           glm::dot(dm, db) < cosMaxAngle_;
      if (tooLong || tooBent) {
        const Vec3 pm = BezierPoint(*controls_, tm);
        Refine(ta, pa, da, tm, pm, dm, depth + 1, after + 1);
        Refine(tm, pm, dm, tb, pb, db, depth + 1, after);
        return;
      }
    }
    points_.push_back(pb);
    tangents_.push_back(db);
  }

  float spacing_;
  float cosMaxAngle_;
  std::vector<Vec3>& points_;
  std::vector<Vec3>& tangents_;
  const Controls* controls_ = nullptr;
  float scale_ = 1.0f;
  float slack_ = 0.0f;
  std::vector<float> cumulative_;
};

bool IsFinite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

void ComputeDistances(PathSamples& s) {
  s.distances.resize(s.points.size());
  float total = 0.0f;
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    if (i > 0) total += glm::length(s.points[i] - s.points[i - 1]);
    s.distances[i] = total;
  }
  s.length = total;
}

// Fills normals and rotations from tangents and ups.
void CompleteFrames(PathSamples& s) {
  const std::size_t n = s.points.size();
  s.normals.resize(n);
  s.rotations.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    s.normals[i] = glm::normalize(glm::cross(s.ups[i], s.tangents[i]));
    s.rotations[i] = LookRotation(s.tangents[i], s.ups[i]);
  }
}

Vec3 NormalisedBlend(const Vec3& a, const Vec3& b, float f) {
  const Vec3 v = a + (b - a) * f;
  const float l = glm::length(v);
  if (l > 1e-6f) return v / l;
  return f < 0.5f ? a : b;
}

}  // namespace

VertexPath::VertexPath() {
  SetSingleVertex(Vec3(), Vec3(0.0f, 1.0f, 0.0f));
  RebuildWorld();
}

VertexPath::VertexPath(const BezierPath& path, const VertexPathSettings& settings) {
  SetSingleVertex(Vec3(), Vec3(0.0f, 1.0f, 0.0f));
  Build(path, settings);
}

bool VertexPath::Reject(std::string message) {
  lastError_ = std::move(message);
  return false;
}

void VertexPath::SetSingleVertex(const Vec3& point, const Vec3& up) {
  const Vec3 forward(0.0f, 0.0f, 1.0f);
  local_ = PathSamples{};
  local_.points = {point};
  local_.tangents = {forward};
  local_.ups = {UpFacing(forward, up)};
  CompleteFrames(local_);
  ComputeDistances(local_);
}

bool VertexPath::Build(const BezierPath& path, const VertexPathSettings& settings) {
  sourceVersion_ = path.version();
  closed_ = path.closed();
  settings_ = settings;
  bool ok = true;
  if (!std::isfinite(settings_.maxSpacing) || settings_.maxSpacing <= 0.0f) {
    ok = Reject("VertexPath::Build: maxSpacing " + FormatFloat(settings.maxSpacing) + " must be > 0; using " +
                FormatFloat(VertexPathSettings{}.maxSpacing));
    settings_.maxSpacing = VertexPathSettings{}.maxSpacing;
  }
  if (!std::isfinite(settings_.maxAngleError) || settings_.maxAngleError <= 0.0f) {
    ok = Reject("VertexPath::Build: maxAngleError " + FormatFloat(settings.maxAngleError) + " must be > 0; using " +
                FormatFloat(VertexPathSettings{}.maxAngleError));
    settings_.maxAngleError = VertexPathSettings{}.maxAngleError;
  }
  settings_.maxAngleError = std::max(settings_.maxAngleError, kMinAngleError);

  const std::size_t segments = path.segmentCount();
  if (segments == 0) {
    SetSingleVertex(path.GetAnchor(0), path.up());
    RebuildWorld();
    return Reject("VertexPath::Build: the path has " + std::to_string(path.anchorCount()) +
                  " anchor(s); at least two are needed");
  }

  if (segments >= kMaxVertices) {
    SetSingleVertex(path.GetAnchor(0), path.up());
    RebuildWorld();
    return Reject("VertexPath::Build: the path has " + std::to_string(segments) + " segments; at most " +
                  std::to_string(kMaxVertices - 1) + " can be sampled");
  }

  // Keep the vertex count bounded whatever the settings: the control polygon is never
  // shorter than the curve. Measured in doubles, so far anchors give a finite length.
  double polygon = 0.0;
  double extent = 0.0;
  for (std::size_t s = 0; s < segments; ++s) {
    const Controls c = path.GetSegment(s);
    polygon += PolygonLength(c);
    for (const Vec3& p : c) extent = std::max(extent, glm::length(glm::dvec3(p)));
  }
  if (!(extent <= kMaxExtent)) {
    SetSingleVertex(path.GetAnchor(0), path.up());
    RebuildWorld();
    char reach[32];
    const auto written = ToCharsScientific(reach, reach + sizeof reach, extent, 1);
    return Reject("VertexPath::Build: the path reaches " + std::string(reach, written.ptr) +
                  " units from the origin, more than the 1e+18 a path may span");
  }
  // Floats far from the origin cannot resolve steps much finer than this anyway.
  const float finest = static_cast<float>(std::max(polygon / static_cast<double>(kMaxVertices), extent * 2e-5));
  if (settings_.maxSpacing < finest) {
    const float spacing = finest;
    ok = Reject("VertexPath::Build: maxSpacing " + FormatFloat(settings_.maxSpacing) + " is too fine for this path (more than " +
                std::to_string(kMaxVertices) + " vertices or below float precision); using " + FormatFloat(spacing));
    settings_.maxSpacing = spacing;
  }

  std::vector<Vec3> points;
  std::vector<Vec3> tangents;
  std::vector<std::size_t> vertexSegment;             // segment each vertex belongs to
  std::vector<std::size_t> segmentBegin(segments, 0);  // vertex index where each segment starts
  std::vector<std::size_t> segmentEnd(segments, 0);    // ... and ends
  SegmentSampler sampler(settings_.maxSpacing, std::cos(settings_.maxAngleError * kDegToRad), points, tangents);

  for (std::size_t s = 0; s < segments; ++s) {
    const Controls c = path.GetSegment(s);
    const float polygonLength = static_cast<float>(PolygonLength(c));
    const float scale = std::max(polygonLength, 1e-30f);
    const float magnitude = std::max({1.0f, glm::length(c[0]), glm::length(c[3])});
    if (polygonLength <= 1e-6f * magnitude) {
      // Two anchors on the same spot: nothing to sample, the path goes straight on.
      segmentBegin[s] = segmentEnd[s] = points.empty() ? 0 : points.size() - 1;
      continue;
    }
    const Vec3 startTangent = BezierTangent(c, 0.0f, scale);
    if (points.empty()) {
      points.push_back(c[0]);
      tangents.push_back(startTangent);
      vertexSegment.push_back(s);
    } else if (glm::dot(tangents.back(), startTangent) < 0.999999f) {
      // A corner between segments: one vertex with the mean direction, like a mitre.
      const Vec3 mean = tangents.back() + startTangent;
      if (glm::length(mean) > 1e-3f) tangents.back() = glm::normalize(mean);
    }
    segmentBegin[s] = points.size() - 1;
    sampler.Sample(c, scale, magnitude, segments - 1 - s);
    vertexSegment.resize(points.size(), s);
    segmentEnd[s] = points.size() - 1;
  }

  if (points.size() < 2) {
    SetSingleVertex(path.GetAnchor(0), path.up());
    RebuildWorld();
    return Reject("VertexPath::Build: the path has no length (all anchors on one spot)");
  }
  if (closed_) {
    const Vec3 mean = tangents.back() + tangents.front();
    if (glm::length(mean) > 1e-3f) tangents.front() = glm::normalize(mean);
    tangents.back() = tangents.front();
  }

  local_ = PathSamples{};
  local_.points = std::move(points);
  local_.tangents = std::move(tangents);
  ComputeDistances(local_);
  const std::size_t n = local_.points.size();
  std::vector<Vec3>& ups = local_.ups;
  const std::vector<Vec3>& x = local_.points;
  const std::vector<Vec3>& t = local_.tangents;

  // Rotation-minimising frames by double reflection: reflect the frame across the plane
  // between two vertices, then across the plane that brings the reflected tangent onto the
  // next tangent.
  ups.resize(n);
  ups[0] = UpFacing(t[0], path.up());
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec3 v1 = x[i + 1] - x[i];
    const float c1 = glm::dot(v1, v1);
    Vec3 r = ups[i];
    Vec3 tl = t[i];
    if (c1 > 1e-20f) {
      r -= (2.0f / c1) * glm::dot(v1, r) * v1;
      tl -= (2.0f / c1) * glm::dot(v1, tl) * v1;
    }
    const Vec3 v2 = t[i + 1] - tl;
    const float c2 = glm::dot(v2, v2);
    if (c2 > 1e-20f) r -= (2.0f / c2) * glm::dot(v2, r) * v2;
    // Re-project against the next tangent so rounding never builds up.
    r -= glm::dot(r, t[i + 1]) * t[i + 1];
    const float l = glm::length(r);
    ups[i + 1] = l > 1e-6f ? r / l : UpFacing(t[i + 1], ups[i]);
  }

  if (closed_ && local_.length > 0.0f) {
    // The loop brings the frame back twisted by some angle about the (shared) tangent at the
    // seam; unwind it evenly along the length so the frame meets itself.
    const Vec3 start = ups.front();
    Vec3 end = ups.back() - glm::dot(ups.back(), t.front()) * t.front();
    if (glm::length(end) > 1e-6f) {
      end = glm::normalize(end);
      const float angle = std::atan2(glm::dot(glm::cross(end, start), t.front()), glm::dot(end, start));
      for (std::size_t i = 1; i < n; ++i) {
        const float a = angle * (local_.distances[i] / local_.length);
        ups[i] = glm::normalize(glm::angleAxis(a, t[i]) * ups[i]);
      }
    }
    ups.back() = ups.front();
  }

  // Rolls, interpolated by distance within each segment.
  const std::size_t anchors = path.anchorCount();
  bool anyRoll = false;
  for (std::size_t a = 0; a < anchors; ++a) anyRoll = anyRoll || path.GetRoll(a) != 0.0f;
  if (anyRoll) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t s = vertexSegment[i];
      const float begin = local_.distances[segmentBegin[s]];
      const float span = local_.distances[segmentEnd[s]] - begin;
      const float f = span > 0.0f ? Clamp01((local_.distances[i] - begin) / span) : 0.0f;
      const float roll = Lerp(path.GetRoll(s), path.GetRoll((s + 1) % anchors), f);
      if (roll != 0.0f) ups[i] = glm::normalize(glm::angleAxis(roll * kDegToRad, t[i]) * ups[i]);
    }
  }

  CompleteFrames(local_);
  RebuildWorld();
  return ok;
}

bool VertexPath::SetLocalToWorld(const glm::mat4& localToWorld) {
  if (localToWorld == localToWorld_) return true;
  if (!IsFinite(localToWorld)) return Reject("VertexPath::SetLocalToWorld: the matrix is not finite; kept the previous one");
  const float det = glm::determinant(glm::mat3(localToWorld));
  if (!(std::fabs(det) > 1e-18f)) {
    return Reject("VertexPath::SetLocalToWorld: the matrix is singular (a scale of 0?); kept the previous one");
  }
  localToWorld_ = localToWorld;
  RebuildWorld();
  return true;
}

void VertexPath::RebuildWorld() {
  if (localToWorld_ == glm::mat4(1.0f)) {
    world_ = local_;
    return;
  }
  const glm::mat3 linear(localToWorld_);
  const std::size_t n = local_.points.size();

  // Move, turn and uniform scale (the usual owner): every frame turns as a whole and every
  // distance scales, so nothing needs deriving again.
  const float scale = glm::length(linear[0]);
  const float tolerance = 1e-5f * scale * scale;
  const bool similar = glm::determinant(linear) > 0.0f &&
                       std::fabs(glm::dot(linear[1], linear[1]) - scale * scale) < tolerance &&
                       std::fabs(glm::dot(linear[2], linear[2]) - scale * scale) < tolerance &&
                       std::fabs(glm::dot(linear[0], linear[1])) < tolerance &&
                       std::fabs(glm::dot(linear[0], linear[2])) < tolerance &&
                       std::fabs(glm::dot(linear[1], linear[2])) < tolerance;
  if (similar) {
    const Quat turn = glm::normalize(glm::quat_cast(linear / scale));
    world_.points.resize(n);
    world_.tangents.resize(n);
    world_.normals.resize(n);
    world_.ups.resize(n);
    world_.rotations.resize(n);
    world_.distances.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      world_.points[i] = Vec3(localToWorld_ * Vec4(local_.points[i], 1.0f));
      world_.tangents[i] = turn * local_.tangents[i];
      world_.normals[i] = turn * local_.normals[i];
      world_.ups[i] = turn * local_.ups[i];
      world_.rotations[i] = turn * local_.rotations[i];
      world_.distances[i] = local_.distances[i] * scale;
    }
    world_.length = local_.length * scale;
    return;
  }

  world_.points.resize(n);
  world_.tangents.resize(n);
  world_.ups.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    world_.points[i] = Vec3(localToWorld_ * Vec4(local_.points[i], 1.0f));
    Vec3 tangent = linear * local_.tangents[i];
    const float tl = glm::length(tangent);
    tangent = tl > 0.0f ? tangent / tl : Vec3(0.0f, 0.0f, 1.0f);
    // A non-uniform scale skews the up off the tangent's normal plane: project it back.
    Vec3 up = linear * local_.ups[i];
    up -= glm::dot(up, tangent) * tangent;
    const float ul = glm::length(up);
    world_.tangents[i] = tangent;
    world_.ups[i] = ul > 1e-6f ? up / ul : UpFacing(tangent, Vec3(0.0f, 1.0f, 0.0f));
  }
  CompleteFrames(world_);
  ComputeDistances(world_);
}

float VertexPath::ResolveDistance(float distance, EndOfPathInstruction end) const {
  const float length = world_.length;
  if (std::isnan(distance) || !(length > 0.0f)) return 0.0f;
  switch (end) {
    case EndOfPathInstruction::Stop:
      return Clamp(distance, 0.0f, length);
    case EndOfPathInstruction::Reverse: {
      if (std::isinf(distance)) return 0.0f;
      const float r = Repeat(distance, 2.0f * length);
      return Clamp(length - std::fabs(r - length), 0.0f, length);
    }
    case EndOfPathInstruction::Loop:
      break;
  }
  if (std::isinf(distance)) return 0.0f;
  return Repeat(distance, length);
}

VertexPath::Location VertexPath::Locate(float d) const {
  const std::vector<float>& D = world_.distances;
  if (D.size() < 2) return {};
  // Binary search for the last vertex at or below `d` among the first n - 1 (so a next one
  // always exists), written without branches: scattered queries would mispredict each step.
  const float* base = D.data();
  std::size_t count = D.size() - 1;
  while (count > 1) {
    const std::size_t half = count / 2;
    base = base[half] <= d ? base + half : base;
    count -= half;
  }
  const std::size_t lo = static_cast<std::size_t>(base - D.data());
  const std::size_t hi = lo + 1;
  const float span = D[hi] - D[lo];
  return {lo, span > 0.0f ? Clamp01((d - D[lo]) / span) : 0.0f};
}

Vec3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  const Location at = Locate(ResolveDistance(distance, end));
  if (world_.points.size() < 2) return world_.points[0];
  const Vec3& a = world_.points[at.index];
  return a + (world_.points[at.index + 1] - a) * at.fraction;
}

Vec3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  const Location at = Locate(ResolveDistance(distance, end));
  if (world_.points.size() < 2) return world_.tangents[0];
  return NormalisedBlend(world_.tangents[at.index], world_.tangents[at.index + 1], at.fraction);
}

Vec3 VertexPath::GetNormalAtDistance(float distance, EndOfPathInstruction end) const {
  const Location at = Locate(ResolveDistance(distance, end));
  if (world_.points.size() < 2) return world_.normals[0];
  return NormalisedBlend(world_.normals[at.index], world_.normals[at.index + 1], at.fraction);
}

Vec3 VertexPath::GetUpAtDistance(float distance, EndOfPathInstruction end) const {
  const Location at = Locate(ResolveDistance(distance, end));
  if (world_.points.size() < 2) return world_.ups[0];
  return NormalisedBlend(world_.ups[at.index], world_.ups[at.index + 1], at.fraction);
}

Quat VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  const Location at = Locate(ResolveDistance(distance, end));
  if (world_.points.size() < 2) return world_.rotations[0];
  return Slerp(world_.rotations[at.index], world_.rotations[at.index + 1], at.fraction);
}

Vec3 VertexPath::GetPointAtTime(float time, EndOfPathInstruction end) const {
  return GetPointAtDistance(time * world_.length, end);
}
Vec3 VertexPath::GetDirectionAtTime(float time, EndOfPathInstruction end) const {
  return GetDirectionAtDistance(time * world_.length, end);
}
Vec3 VertexPath::GetNormalAtTime(float time, EndOfPathInstruction end) const {
  return GetNormalAtDistance(time * world_.length, end);
}
Vec3 VertexPath::GetUpAtTime(float time, EndOfPathInstruction end) const {
  return GetUpAtDistance(time * world_.length, end);
}
Quat VertexPath::GetRotationAtTime(float time, EndOfPathInstruction end) const {
  return GetRotationAtDistance(time * world_.length, end);
}

VertexPath::Location VertexPath::LocateClosest(const Vec3& p) const {
  const std::vector<Vec3>& x = world_.points;
  Location best;
  float bestSquared = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    const Vec3 ab = x[i + 1] - x[i];
    const float lengthSquared = glm::dot(ab, ab);
    const float f = lengthSquared > 0.0f ? Clamp01(glm::dot(p - x[i], ab) / lengthSquared) : 0.0f;
    const Vec3 q = x[i] + ab * f;
    const float squared = glm::dot(p - q, p - q);
    if (squared < bestSquared) {
      bestSquared = squared;
      best = {i, f};
    }
  }
  return best;
}

Vec3 VertexPath::GetClosestPointOnPath(const Vec3& worldPoint) const {
  if (world_.points.size() < 2) return world_.points[0];
  const Location at = LocateClosest(worldPoint);
  const Vec3& a = world_.points[at.index];
  return a + (world_.points[at.index + 1] - a) * at.fraction;
}

float VertexPath::GetClosestDistanceAlongPath(const Vec3& worldPoint) const {
  if (world_.points.size() < 2) return 0.0f;
  const Location at = LocateClosest(worldPoint);
  const float a = world_.distances[at.index];
  return a + (world_.distances[at.index + 1] - a) * at.fraction;
}

float VertexPath::GetClosestTimeOnPath(const Vec3& worldPoint) const {
  if (!(world_.length > 0.0f)) return 0.0f;
  return GetClosestDistanceAlongPath(worldPoint) / world_.length;
}

}  // namespace platform
