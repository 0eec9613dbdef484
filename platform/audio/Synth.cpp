/*
 * Does the arithmetic behind the sound recipes, from the shared sine table through filter and
 * envelopes to the final levelling. The filter takes its coefficient from the table and
 * `AttackDecay` uses the fast `Exp`, while a curve pays for one exact exponential when built and
 * afterwards only multiplies. `Finish` needs the complete sound, because its scale comes from the
 * largest sample.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform::synth {
// The extra last entry lets `Sine` read index + 1 at index 4095.
SineTable::SineTable() {
  constexpr int kSize = 1 << kBits;
  for (int i = 0; i <= kSize; ++i)
    values[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
}

void Filter::Process(float in, double hertz, double sampleRate, float q) {
  // At the limit of a sixth of the rate, f is 2 sin(π/6) = 1.
  const double limited = std::min(hertz, sampleRate / 6.0);
  // 2 sin(π f / rate), from the table: sin(π x) is a sine of half as many cycles.
  const float f = 2.0f * Sine(0.5 * limited / sampleRate);
  const float damping = 1.0f / std::max(q, 0.5f);
  low_ += f * band_;
  const float high = in - low_ - damping * band_;
  band_ += f * high;
}

float Exp(float x) {
  // 2^(x log2 e): the whole part goes into the exponent bits, the fraction through a cubic.
  const float y = std::clamp(x, -80.0f, 80.0f) * std::numbers::log2e_v<float>;
  const float whole = std::floor(y);
  const float f = y - whole;
  const float fraction = 1.0f + f * (0.6958f + f * (0.2261f + f * 0.0781f));
  // For x = 1, y is 1.4427: exponent 1 + 127 gives scale 2 and the cubic about 1.3591, together
  // 2.718. The clamp keeps the biased exponent within 11..242, so the result is a normal float.
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(whole) + 127) << 23;
  float scale = 0.0f;  // 2^whole (std::bit_cast is missing from the browser build's library)
  std::memcpy(&scale, &bits, sizeof scale);
  return fraction * scale;
}

Curve::Curve(double from, double seconds, double sampleRate)
    : value_(static_cast<float>(from)), factor_(static_cast<float>(std::exp(-1.0 / (seconds * sampleRate)))) {}

Envelope::Envelope(double start, double attack, double decay, double sampleRate)
    : wait_(std::lround(std::max(start, 0.0) * sampleRate)),
      riseSamples_(std::lround(std::max(attack, 0.0) * sampleRate)),
      fall_(1.0, decay, sampleRate) {}

float AttackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return Exp(static_cast<float>(-(t - attack) / decay));
}

void Finish(std::span<float> samples, float peak, int fadeSamples) {
  float largest = 0.0f;
  for (float s : samples) largest = std::max(largest, std::abs(s));
  if (largest <= 0.0f) return;
  const float scale = peak / largest;
  const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(std::max(fadeSamples, 0)));
  const std::size_t fadeFrom = samples.size() - fade;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float gain = scale;
    // With three fade samples the gains are 3/4, 2/4 and 1/4 of the scale.
    if (i >= fadeFrom) gain *= static_cast<float>(samples.size() - i) / static_cast<float>(fade + 1);
    samples[i] *= gain;
  }
}

double NoteHz(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

}  // namespace platform::synth
