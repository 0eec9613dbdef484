/*
 * Synthesises each effect as a short recipe of oscillators, noise, filters and envelopes, and
 * assembles the whole bank. A recipe sets up its generators as locals and hands `Render` a lambda
 * that advances them once a sample, from the first sample to the last. `Render` stores the results
 * and passes the buffer to `Finish` with the peak shared by the effects, so a recipe's own factors
 * matter as the balance between its layers. `Synthesise` fills the effects in the order of
 * `Sound`, then makes the music, reading `stop` along the way.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/Synth.h"

namespace platform {
namespace {

using namespace synth;


constexpr double kRate = SoundBank::kEffectRate;
// In samples: 48000 * 0.004 = 192.
constexpr int kFade = static_cast<int>(kRate * 0.004);  // 4 ms
// Offsets from the root are semitones, and the tuned effects use only C, D, E, G and A: +12 is C5,
// +16 E5, +19 G5, +26 D6.
constexpr int kRoot = SoundBank::kRootNote;

// Renders `seconds` of `sample(t)` (t in seconds from the start) and finishes it to the peak.
template <class F>
EffectBuffer Render(double seconds, F&& sample) {
  EffectBuffer out;
  out.samples.resize(static_cast<std::size_t>(seconds * kRate));
  // The generators keep state between calls, so `sample` must run exactly once an index, in rising
  // order; a skipped or repeated call would shift pitch and envelopes.
  for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = sample(static_cast<double>(i) / kRate);
  Finish(out.samples, SoundBank::kEffectPeak, kFade);
  return out;
}

// A bell-like note: the fundamental and one inharmonic partial that dies away sooner.
struct Bell {
  // `start` delays only the envelopes; the phases run from the first sample. The shimmer decays in
  // 0.4 of the body's time: 0.028 s for a decay of 0.07.
  Bell(double start, double hz, double decay)
      : hz(hz), body(start, 0.002, decay, kRate), shimmer(start, 0.002, decay * 0.4, kRate) {}
  float Next() {
    const float a = Sine(p1.Advance(hz, kRate)), b = Sine(p2.Advance(hz * 2.76, kRate));
    return a * body.Next() + 0.25f * b * shimmer.Next();
  }
  double hz;
  Envelope body, shimmer;
  Phase p1, p2;
};

// A soft brass-like note of a fanfare: a triangle with its octave, a quick swell and a decay.
struct Horn {
  Horn(double start, double hz, double decay) : hz(hz), env(start, 0.012, decay, kRate) {}
  float Next() {
    const float a = Triangle(p1.Advance(hz, kRate)), b = Sine(p2.Advance(hz * 2.0, kRate));
    return (0.8f * a + 0.3f * b) * env.Next();
  }
  // Read afresh for every sample, so a caller may bend the note while it sounds, as `GameOver`
  // does.
  double hz;
  Envelope env;
  Phase p1, p2;
};

// Advances every note, also those yet to start or already faded, because each envelope counts its
// time by calls.
template <std::size_t N, class Note>
float Sum(std::array<Note, N>& notes) {
  float sum = 0.0f;
  for (Note& n : notes) sum += n.Next();
  return sum;
}

EffectBuffer Cube() {
  const double hz = NoteHz(kRoot + 12);
  Phase a, b;
  Envelope body(0.0, 0.003, 0.05, kRate), click(0.0, 0.002, 0.02, kRate);
  return Render(0.2, [&](double) {
    return Sine(a.Advance(hz, kRate)) * body.Next() + 0.35f * Sine(b.Advance(hz * 2.0, kRate)) * click.Next();
  });
}

EffectBuffer BlockBurst() {
  Phase p;
  Noise noise(7);
  Filter filter;
  // Added to 400 Hz below: the pop falls from 1200 Hz and, after one time constant (0.02 s), is
  // near 400 + 800 / e = 694 Hz.
  Curve drop(800.0, 0.02, kRate);
  Envelope body(0.0, 0.001, 0.04, kRate), crack(0.0, 0.0005, 0.015, kRate);
  return Render(0.15, [&](double) {
    filter.Process(noise.Next(), 3000.0, kRate, 1.5f);
    return Sine(p.Advance(400.0 + drop.Next(), kRate)) * body.Next() + 0.6f * filter.band() * crack.Next();
  });
}

EffectBuffer WrongColor() {
  Phase p;
  Noise noise(11);
  Filter filter;
  Curve drop(60.0, 0.05, kRate);
  Envelope body(0.0, 0.002, 0.06, kRate), knock(0.0, 0.001, 0.02, kRate);
  return Render(0.25, [&](double) {
    filter.Process(noise.Next(), 400.0, kRate, 0.7f);
    return Sine(p.Advance(60.0 + drop.Next(), kRate)) * body.Next() + 1.5f * filter.low() * knock.Next();
  });
}

EffectBuffer Warning() {
  const double hz = NoteHz(kRoot + 16);  // E5
  constexpr double kLength = 0.22;
  Phase a, b;
  return Render(0.24, [&](double t) {
    // Squared below, so the pulse swells and dies without a corner. The zero past `kLength`
    // matters: the sine turns negative there, and its square would begin a second pulse.
    const float bump = t < kLength ? Sine(0.5 * t / kLength) : 0.0f;  // sin(π t / length)
    return (Sine(a.Advance(hz, kRate)) + 0.5f * Sine(b.Advance(hz * 0.5, kRate))) * bump * bump;
  });
}

EffectBuffer Jump() {
  constexpr double kLength = 0.38;
  Noise noise(23);
  Filter filter;
  Phase p;
  Curve cutoff(400.0, -kLength / std::log(7.5), kRate);  // 400 Hz up to 3 kHz
  return Render(kLength, [&](double t) {
    const double rise = t / kLength;
    filter.Process(noise.Next(), cutoff.Next(), kRate, 2.0f);
    // Held at zero or above because rounding near the ends could make the sine slightly negative,
    // and `sqrt` would then give NaN.
    const float arch = std::max(Sine(0.5 * rise), 0.0f);
    return (filter.band() + 0.15f * Sine(p.Advance(300.0 + 600.0 * rise, kRate))) * arch * std::sqrt(arch);
  });
}

EffectBuffer Bounce() {
  Phase a, b;
  Curve spring(0.45, 0.12, kRate);
  Envelope env(0.0, 0.003, 0.11, kRate);
  return Render(0.35, [&](double t) {
    // A relative detune swinging 13 times a second, at most 45% and dying away; below 1, it keeps
    // `hz` positive.
    const double wobble = spring.Next() * Sine(13.0 * t);
    const double hz = (200.0 + 120.0 * t / 0.35) * (1.0 + wobble);
    return (0.7f * Triangle(a.Advance(hz, kRate)) + 0.5f * Sine(b.Advance(hz * 2.0, kRate))) * env.Next();
  });
}

EffectBuffer Coin() {
  Bell first(0.0, NoteHz(kRoot + 26), 0.07);    // D6
  Bell second(0.07, NoteHz(kRoot + 31), 0.12);  // G6
  return Render(0.4, [&](double) { return 0.7f * first.Next() + second.Next(); });
}

EffectBuffer Bomb() {
  Noise noise(31);
  Filter filter;
  Phase p;
  // The filter closes from 150 + 2850 = 3000 Hz toward 150 Hz while the thump's pitch sinks from
  // 90 Hz toward 45 Hz.
  Curve cutoff(2850.0, 0.08, kRate), drop(45.0, 0.1, kRate);
  Envelope rumble(0.0, 0.003, 0.18, kRate), thump(0.0, 0.002, 0.15, kRate);
  return Render(0.65, [&](double) {
    filter.Process(noise.Next(), 150.0 + cutoff.Next(), kRate, 0.8f);
    return filter.low() * rumble.Next() + 0.8f * Sine(p.Advance(45.0 + drop.Next(), kRate)) * thump.Next();
  });
}

EffectBuffer Perfect() {
  std::array<Bell, 4> notes = {Bell(0.0, NoteHz(kRoot + 24), 0.09),    // C6
                               Bell(0.06, NoteHz(kRoot + 28), 0.09),   // E6
                               Bell(0.12, NoteHz(kRoot + 31), 0.09),   // G6
                               Bell(0.18, NoteHz(kRoot + 36), 0.18)};  // C7
  return Render(0.55, [&](double) { return Sum(notes); });
}

EffectBuffer FeverStart() {
  constexpr double kLength = 0.7, kRise = 0.6;
  Phase phases[4];
  Filter filter;
  Curve sweep(220.0, -kRise / std::log(8.0), kRate);  // three octaves up, then held
  // Lives outside the lambda so that the last swept value, about 220 * 8 = 1760 Hz, holds once
  // `sweep` is no longer advanced.
  double hz = 220.0;
  return Render(kLength, [&](double t) {
    if (t < kRise) hz = sweep.Next();
    float saw = 0.0f;
    for (int k = 0; k < 4; ++k) saw += Sine(phases[k].Advance(hz * (k + 1), kRate)) / static_cast<float>(k + 1);
    filter.Process(saw, hz * 3.0, kRate, 1.2f);
    // The fade out starts at 0.55 s, shortly before the sweep tops out at 0.6 s.
    const double in = std::min(t / 0.05, 1.0), out = std::min((kLength - t) / 0.15, 1.0);
    return filter.low() * static_cast<float>(in * out);
  });
}

EffectBuffer LevelComplete() {
  std::array<Horn, 6> notes = {Horn(0.0, NoteHz(kRoot + 12), 0.09),    // C5
                               Horn(0.11, NoteHz(kRoot + 16), 0.09),   // E5
                               Horn(0.22, NoteHz(kRoot + 19), 0.09),   // G5
                               Horn(0.36, NoteHz(kRoot + 24), 0.35),   // C6, held over the chord
                               Horn(0.36, NoteHz(kRoot + 16), 0.3), Horn(0.36, NoteHz(kRoot + 19), 0.3)};
  return Render(1.2, [&](double) { return Sum(notes); });
}

EffectBuffer GameOver() {
  const double root = NoteHz(kRoot);
  // The last note must stay at index 2: the lambda lowers its `hz` before `Sum` reads it, by 1.5%
  // at 0.74 s and 3% from 1.04 s on.
  std::array<Horn, 3> notes = {Horn(0.0, NoteHz(kRoot + 7), 0.12),   // G4
                               Horn(0.22, NoteHz(kRoot + 4), 0.12),  // E4
                               Horn(0.44, root, 0.35)};              // C4
  Filter filter;
  return Render(1.3, [&](double t) {
    // The last note sags a little, as a sigh.
    if (t > 0.44) notes[2].hz = root * (1.0 - 0.03 * std::min((t - 0.44) / 0.6, 1.0));
    filter.Process(Sum(notes), 1200.0, kRate, 0.7f);
    return filter.low();
  });
}

EffectBuffer Button() {
  Phase p;
  Noise noise(41);
  Envelope tick(0.0, 0.0005, 0.008, kRate), snap(0.0, 0.0002, 0.003, kRate);
  return Render(0.05, [&](double) { return Sine(p.Advance(1800.0, kRate)) * tick.Next() + 0.3f * noise.Next() * snap.Next(); });
}

}  // namespace

double EffectBuffer::duration() const { return static_cast<double>(samples.size()) / SoundBank::kEffectRate; }
double MusicBuffer::duration() const { return static_cast<double>(frames()) / SoundBank::kMusicRate; }

// Each call builds fresh generators, so effects don't depend on one another. A value outside the
// enumerators gives an empty buffer; a new enumerator needs its case here.
EffectBuffer SoundBank::SynthesiseEffect(Sound sound) {
  switch (sound) {
    case Sound::BlockBurst: return BlockBurst();
    case Sound::Cube: return Cube();
    case Sound::WrongColor: return WrongColor();
    case Sound::Warning: return Warning();
    case Sound::Jump: return Jump();
    case Sound::Bounce: return Bounce();
    case Sound::Coin: return Coin();
    case Sound::Bomb: return Bomb();
    case Sound::Perfect: return Perfect();
    case Sound::FeverStart: return FeverStart();
    case Sound::LevelComplete: return LevelComplete();
    case Sound::GameOver: return GameOver();
    case Sound::Button: return Button();
  }
  return {};
}

// When stopped during the effects, the bank keeps those already made and leaves the rest empty.
SoundBank SoundBank::Synthesise(const std::atomic<bool>* stop) {
  SoundBank bank;
  for (int i = 0; i < kSoundCount; ++i) {
    if (Stopped(stop)) return bank;
    bank.effects_[static_cast<std::size_t>(i)] = SynthesiseEffect(static_cast<Sound>(i));
  }
  bank.music_ = SynthesiseMusic(stop);
  // Read again because `SynthesiseMusic` reports a stop only by an empty buffer. This relies on
  // `stop` staying raised once raised.
  bank.complete_ = !Stopped(stop);
  return bank;
}

// Counts samples in use, not vector capacity; the full 30 s of music is 720000 stereo frames, or
// 2880000 bytes.
std::size_t SoundBank::bytes() const {
  std::size_t total = music_.samples.size() * sizeof(std::int16_t);
  for (const EffectBuffer& e : effects_) total += e.samples.size() * sizeof(float);
  return total;
}

}  // namespace platform
