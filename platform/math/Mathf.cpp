#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // fmod of a tiny negative value can round to exactly 360.
  if (r >= 360.0f) r = 0.0f;
  return r;
}
}  // namespace

float Clamp(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Rgba Lerp(const Rgba& a, const Rgba& b, float t) { return a + (b - a) * Clamp01(t); }

Quat Slerp(const Quat& a, const Quat& b, float t) {
  Quat to = b;
  if (glm::dot(a, b) < 0.0f) to = -b;
  return glm::normalize(glm::slerp(a, to, Clamp01(t)));
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
  t = Clamp01(t);
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (la == 0.0f || lb == 0.0f) return Lerp(a, b, t);
  const Vec3 na = a / la;
  const Vec3 nb = b / lb;
  const float cosAngle = Clamp(glm::dot(na, nb), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  const float length = la + (lb - la) * t;
  if (angle < 1e-5f) return glm::normalize(Lerp(na, nb, t)) * length;
  Vec3 axis = glm::cross(na, nb);
  if (glm::length(axis) < 1e-6f) {
    // Opposite directions: turn about any axis perpendicular to `a`.
    axis = glm::cross(na, std::fabs(na.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
  }
  const Quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
  return (turn * na) * length;
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

float Repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

Quat Euler(float x, float y, float z) {
  const Quat qx = glm::angleAxis(x * kDegToRad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(y * kDegToRad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(z * kDegToRad, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vec3 ToEuler(const Quat& rotation) {
  // For R = Ry * Rx * Rz: m[1][2] = -sin x, m[1][0] = cos x sin z, m[1][1] = cos x cos z,
  // m[0][2] = sin y cos x, m[2][2] = cos y cos x (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
  const float sx = Clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::fabs(sx) < 0.99999f) {
    z = std::atan2(at(1, 0), at(1, 1));
    y = std::atan2(at(0, 2), at(2, 2));
  } else if (sx > 0.0f) {
    // Gimbal lock at x = 90: only y - z is defined; keep z at 0.
    x = 1.5707963267948966f;
    y = std::atan2(at(0, 1), at(0, 0));
  } else {
    x = -1.5707963267948966f;
    y = std::atan2(-at(0, 1), at(0, 0));
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float length = glm::length(axis);
  if (length == 0.0f) return Identity();
  return glm::angleAxis(degrees * kDegToRad, axis / length);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float length = glm::length(forward);
  if (length < 1e-9f) return Identity();
  const Vec3 z = forward / length;
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // `up` is parallel to `forward`: take any perpendicular.
    x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

float Angle(const Quat& a, const Quat& b) {
  // atan2 of the relative rotation's parts stays accurate for tiny angles, where acos of a
  // dot product near 1 does not.
  const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  const float vector = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(vector, std::fabs(d.w)) * kRadToDeg;
}

}  // namespace platform
