#pragma once
// The engine's random numbers: one generator, seedable, with the same sequence on every
// machine for the same seed (no standard-library distributions, whose results vary).

#include <cstdint>

#include "platform/math/Types.h"

namespace platform {

/// A small deterministic generator (PCG32).
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 0x5eed);

  /// Restarts the sequence of `seed`.
  void Seed(std::uint64_t seed);
  /// The next 32 random bits.
  std::uint32_t NextU32();
  /// Uniform integer in [min, max); returns `min` when `max <= min`.
  int Range(int min, int max);
  /// Uniform float in [min, max] (both ends included).
  float Range(float min, float max);
  /// Uniform float in [0, 1].
  float Value();
  /// A colour from hue, saturation and value ranges (each 0..1) and an alpha range.
  Rgba ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                float valueMax, float alphaMin = 1.0f, float alphaMax = 1.0f);
  /// A uniformly distributed point inside the unit sphere.
  Vec3 InsideUnitSphere();
  /// A uniformly distributed point on the unit sphere.
  Vec3 OnUnitSphere();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

/// The shared generator that game code draws from, as static calls. The engine installs its
/// own generator (`SetShared`); without an engine a process-wide default is used.
class Random {
 public:
  /// Integer in [min, max): `Random::Range(0, 3)` yields 0, 1 or 2.
  static int Range(int min, int max);
  /// Float in [min, max].
  static float Range(float min, float max);
  /// Float in [0, 1].
  static float value();
  static Rgba ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin = 1.0f, float alphaMax = 1.0f);
  static Vec3 insideUnitSphere();
  static Vec3 onUnitSphere();
  /// Reseeds the shared generator.
  static void InitState(std::uint64_t seed);

  /// Installs `generator` as the shared one (null restores the process default).
  static void SetShared(RandomGenerator* generator);
  static RandomGenerator& Shared();
};

/// Converts hue, saturation and value (each 0..1) to a colour with alpha 1.
Rgba HSVToRGB(float hue, float saturation, float value);

}  // namespace platform
