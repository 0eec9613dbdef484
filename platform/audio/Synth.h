#pragma once
// The building blocks of the sound bank's recipes: oscillators read from one sine table,
// noise, simple filters and envelopes. Cheap on purpose: the bank is made at start-up.

#include <array>
#include <cstdint>
#include <span>

namespace platform::synth {

/// One cycle of a sine in 4096 steps (and the first again at the end), made at first use.
struct SineTable {
  static constexpr int kBits = 12;
  std::array<float, (1 << kBits) + 1> values;
  SineTable();
  static const SineTable& Get() {
    static const SineTable table;
    return table;
  }
};

/// A phase in fixed point: a whole cycle is 2^32, so it wraps by itself.
using PhaseBits = std::uint32_t;
/// sin(2π · `phase` / 2^32), read from the table without any wrapping or rounding (the
/// oscillators' way).
inline float Sine(PhaseBits phase) {
  constexpr int kFracBits = 32 - SineTable::kBits;
  const std::size_t index = phase >> kFracBits;
  const float frac = static_cast<float>(phase & ((1u << kFracBits) - 1)) * (1.0f / (1u << kFracBits));
  const auto& v = SineTable::Get().values;
  return v[index] + (v[index + 1] - v[index]) * frac;
}
/// A triangle of the same phase.
inline float Triangle(PhaseBits phase) {
  const float p = static_cast<float>(phase) * (1.0f / 4294967296.0f);
  if (p < 0.25f) return 4.0f * p;
  if (p < 0.75f) return 2.0f - 4.0f * p;
  return 4.0f * p - 4.0f;
}

/// sin(2π · `cycles`), read from the table (error under 1e-5); |cycles| under 2^31.
inline float Sine(double cycles) {
  const double wrapped = cycles - static_cast<double>(static_cast<std::int64_t>(cycles)) + 1.0;  // 0..2
  return Sine(static_cast<PhaseBits>(static_cast<std::uint64_t>(wrapped * 4294967296.0)));
}
/// A triangle wave: 0 at 0 cycles, 1 at a quarter, −1 at three quarters.
inline float Triangle(double cycles) {
  const double wrapped = cycles - static_cast<double>(static_cast<std::int64_t>(cycles)) + 1.0;
  return Triangle(static_cast<PhaseBits>(static_cast<std::uint64_t>(wrapped * 4294967296.0)));
}

/// A phase that advances by a frequency each sample.
class Phase {
 public:
  /// Moves on by `hertz` (0 .. half the rate) at `sampleRate` samples a second; returns the
  /// phase before.
  PhaseBits Advance(double hertz, double sampleRate) {
    const PhaseBits now = bits_;
    bits_ += static_cast<PhaseBits>(static_cast<std::int64_t>(hertz / sampleRate * 4294967296.0));
    return now;
  }

 private:
  PhaseBits bits_ = 0;
};

/// White noise in −1..1 from a fixed seed: the same sound at every start.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

/// A two-pole state-variable filter; each call gives its low-pass and band-pass outputs.
class Filter {
 public:
  /// Filters `in` with cutoff `hertz` (clamped below a sixth of the rate) and resonance `q`
  /// (0.5 gentle .. 10 ringing).
  void Process(float in, double hertz, double sampleRate, float q);
  float low() const { return low_; }
  float band() const { return band_; }

 private:
  float low_ = 0.0f;
  float band_ = 0.0f;
};

/// e^`x` for x in −80..80 (clamped), within 2e-4 of it relatively: cheap enough for every
/// sample of an envelope or a sweep.
float Exp(float x);

/// A value that changes by a constant factor each sample: it falls by e every `seconds`
/// (rises, for negative seconds), from `from`. No call to exp per sample.
class Curve {
 public:
  Curve(double from, double seconds, double sampleRate);
  /// The value now; then one sample on.
  float Next() {
    const float now = value_;
    value_ *= factor_;
    return now;
  }

 private:
  float value_;
  float factor_;
};

/// An envelope starting at `start` seconds: silent before, a linear rise over `attack`,
/// then falling by e every `decay` seconds; one sample a call.
class Envelope {
 public:
  Envelope(double start, double attack, double decay, double sampleRate);
  float Next() {
    if (wait_ > 0) {
      --wait_;
      return 0.0f;
    }
    if (rise_ < riseSamples_) return static_cast<float>(++rise_) / static_cast<float>(riseSamples_ + 1);
    return fall_.Next();
  }

 private:
  long wait_;
  long riseSamples_;
  long rise_ = 0;
  Curve fall_;
};

/// A fast-attack, exponential-decay envelope at `t` seconds: rises linearly over `attack`,
/// then falls by e every `decay` seconds.
float AttackDecay(double t, double attack, double decay);

/// Scales `samples` so that their largest magnitude is `peak` (silence stays silent) and
/// fades the last `fadeSamples` to zero, so no sound ends in a click.
void Finish(std::span<float> samples, float peak, int fadeSamples);

/// Frequency of MIDI note `note` (69 is A4, 440 Hz), in hertz.
double NoteHz(int note);

}  // namespace platform::synth
