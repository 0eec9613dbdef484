/*
 * Produces a repeatable stream of pseudo-random numbers and shapes it into integers, floats,
 * colours and points in or on a sphere. Seed sets the two state words, and every other draw
 * advances them through NextU32, so the number of steps a call takes decides what later calls
 * return. The static Random functions forward to whichever generator is installed at the time of
 * the call.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace platform {

RandomGenerator::RandomGenerator(std::uint64_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the state to run through all 2^64 values before repeating; seed
  // 5 gives 11.
  increment_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  NextU32();
}

std::uint32_t RandomGenerator::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The old state's top five bits choose a right rotation of 0 to 31. The mask turns a rotation of
  // 0 into a left shift by 0, where a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Taken in 64 bits, since the distance between two ints can exceed an int.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased for every span.
  std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, the number of low words to redraw: a span of 3 gives 1, so only a low
    // word of 0 is rejected.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextU32()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32u));
}

float RandomGenerator::Value() {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches 1.0 exactly.
  return static_cast<float>(NextU32() >> 8u) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

Rgba RandomGenerator::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                               float valueMin, float valueMax, float alphaMin, float alphaMax) {
  const float h = Range(hueMin, hueMax);
  const float s = Range(saturationMin, saturationMax);
  const float v = Range(valueMin, valueMax);
  Rgba c = HSVToRGB(h, s, v);
  c.a = Range(alphaMin, alphaMax);
  return c;
}

Vec3 RandomGenerator::InsideUnitSphere() {
  for (;;) {
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vec3 RandomGenerator::OnUnitSphere() {
  for (;;) {
    const Vec3 p = InsideUnitSphere();
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (length > 1e-4f) return p / length;
  }
}

namespace {
RandomGenerator& ProcessDefault() {
  static RandomGenerator generator;
  return generator;
}
// Borrowed, not owned: an installed generator must stay alive until another one or null replaces
// it.
RandomGenerator* g_shared = nullptr;
}  // namespace

void Random::SetShared(RandomGenerator* generator) { g_shared = generator; }
RandomGenerator& Random::Shared() { return g_shared ? *g_shared : ProcessDefault(); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
float Random::value() { return Shared().Value(); }
Rgba Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                      float valueMax, float alphaMin, float alphaMax) {
  return Shared().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, alphaMin, alphaMax);
}
Vec3 Random::insideUnitSphere() { return Shared().InsideUnitSphere(); }
Vec3 Random::onUnitSphere() { return Shared().OnUnitSphere(); }
void Random::InitState(std::uint64_t seed) { Shared().Seed(seed); }

Rgba HSVToRGB(float hue, float saturation, float value) {
  hue = hue - std::floor(hue);
  const float h = hue * 6.0f;
  // Hue 0.25 gives h 1.5, so sector 1 with f 0.5; at full saturation and value that is (0.5, 1,
  // 0).
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = value * (1.0f - saturation);
  const float q = value * (1.0f - saturation * f);
  const float t = value * (1.0f - saturation * (1.0f - f));
  switch (sector) {
    case 0: return {value, t, p, 1.0f};
    case 1: return {q, value, p, 1.0f};
    case 2: return {p, value, t, 1.0f};
    case 3: return {p, q, value, 1.0f};
    case 4: return {t, p, value, 1.0f};
    default: return {value, p, q, 1.0f};
  }
}

}  // namespace platform
