#pragma once
// The engine's value types. Vectors and rotations are glm's; colours are their own type so a
// colour never passes for a position.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// Two floats (x, y): screen positions in pixels, canvas positions in reference units.
using Vec2 = glm::vec2;
/// Three floats (x, y, z) in world units; world frame x right, y up, z forward.
using Vec3 = glm::vec3;
/// Four floats, for data that is neither a colour nor a rotation.
using Vec4 = glm::vec4;
/// A unit rotation.
using Quat = glm::quat;

/// A colour of four floats in 0..1; text form `RGBA(r, g, b, a)` with three decimals.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
  friend constexpr Rgba operator*(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
  friend constexpr Rgba operator*(const Rgba& x, const Rgba& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr Rgba operator+(const Rgba& x, const Rgba& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Rgba operator-(const Rgba& x, const Rgba& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }

  static constexpr Rgba White() { return {1, 1, 1, 1}; }
  static constexpr Rgba Black() { return {0, 0, 0, 1}; }
  static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform
