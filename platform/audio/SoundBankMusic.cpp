// The music loop: twelve bars of four chords played three times, a pad under a light bass
// and an arpeggio, all in the scale of the effects. The pad's four bars are made once and
// each distinct pluck once, then copied to every place they sound: a few tens of
// milliseconds, and little memory beyond the loop itself.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"

namespace platform {
namespace {

using namespace synth;

constexpr double kRate = SoundBank::kMusicRate;
constexpr double kBeat = 60.0 / SoundBank::kMusicBeatsPerMinute;
constexpr double kBar = 4.0 * kBeat;
constexpr int kRoot = SoundBank::kRootNote;

// One bar's chord: four pad notes (MIDI) and the bass's root.
struct Chord {
  std::array<int, 4> notes;
  int bass;
};
// Cadd9, Am7, D7sus4, G6sus2: every note is C, D, E, G or A.
constexpr std::array<Chord, 4> kChords = {{
    {{kRoot, kRoot + 4, kRoot + 7, kRoot + 14}, kRoot - 24},
    {{kRoot - 3, kRoot, kRoot + 4, kRoot + 7}, kRoot - 27},
    {{kRoot + 2, kRoot + 7, kRoot + 9, kRoot + 12}, kRoot - 22},
    {{kRoot - 5, kRoot + 2, kRoot + 4, kRoot + 9}, kRoot - 29},
}};

std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// A stereo sound made once: interleaved left, right.
using Stereo = std::vector<float>;

// A pad note lasting a bar and ringing out: three slightly detuned sines spread left and
// right, a slow swell and a long release.
Stereo PadNote(int note) {
  constexpr double kAttack = 0.5, kRelease = 0.4, kLength = kBar + 1.0;
  const double hz = NoteHz(note);
  Phase centre, left, right;
  Stereo out(Frames(kLength) * 2);
  const std::size_t frames = out.size() / 2;
  const std::size_t attackEnd = Frames(kAttack), releaseFrom = Frames(kBar), fade = Frames(0.2);
  const auto release = static_cast<float>(std::exp(-1.0 / (kRelease * kRate)));  // each frame
  float env = 1.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    if (i < attackEnd) env = static_cast<float>(i) / static_cast<float>(attackEnd);
    else if (i < releaseFrom) env = 1.0f;
    else env *= release;
    const float gain = i + fade > frames ? env * static_cast<float>(frames - i) / static_cast<float>(fade) : env;
    const float c = Sine(centre.Advance(hz, kRate));
    const float l = Sine(left.Advance(hz * 1.003, kRate));
    const float r = Sine(right.Advance(hz * 0.997, kRate));
    out[2 * i] = (c + 0.7f * l) * gain;
    out[2 * i + 1] = (c + 0.7f * r) * gain;
  }
  return out;
}

// A short pluck (mono): a sine with a touch of triangle, a fast attack and a quick decay.
std::vector<float> Pluck(int note, double decay, double length, float triangle) {
  const double hz = NoteHz(note);
  Phase p;
  std::vector<float> out(Frames(length));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const PhaseBits phase = p.Advance(hz, kRate);
    const float fade = std::min(1.0f, static_cast<float>(out.size() - i) / static_cast<float>(0.02 * kRate));
    out[i] = (Sine(phase) + triangle * Triangle(phase)) * AttackDecay(t, 0.004, decay) * fade;
  }
  return out;
}

// The loop being written: it wraps, so notes ringing past its end sound at its start.
class Loop {
 public:
  explicit Loop(std::size_t frames) : mix_(frames * 2, 0.0f) {}
  void AddStereo(double at, const Stereo& sound, float gain) {
    const std::size_t frames = mix_.size() / 2;
    std::size_t f = Frames(at) % frames;
    for (std::size_t i = 0; i + 1 < sound.size(); i += 2) {
      mix_[2 * f] += sound[i] * gain;
      mix_[2 * f + 1] += sound[i + 1] * gain;
      if (++f == frames) f = 0;
    }
  }
  void AddMono(double at, const std::vector<float>& sound, float left, float right) {
    const std::size_t frames = mix_.size() / 2;
    std::size_t f = Frames(at) % frames;
    for (float s : sound) {
      mix_[2 * f] += s * left;
      mix_[2 * f + 1] += s * right;
      if (++f == frames) f = 0;
    }
  }
  // The whole of `other` (a shorter loop) from `at` seconds.
  void AddLoop(double at, const Loop& other) { AddStereo(at, other.mix_, 1.0f); }
  MusicBuffer Finish() const {
    float largest = 0.0f;
    for (float s : mix_) largest = std::max(largest, std::abs(s));
    const float scale = largest > 0.0f ? SoundBank::kMusicPeak / largest * 32767.0f : 0.0f;
    MusicBuffer out;
    out.samples.resize(mix_.size());
    for (std::size_t i = 0; i < mix_.size(); ++i) {
      const float v = mix_[i] * scale;  // within ±32767 by the scale
      out.samples[i] = static_cast<std::int16_t>(v + (v < 0.0f ? -0.5f : 0.5f));
    }
    return out;
  }

 private:
  std::vector<float> mix_;
};

// Each distinct note synthesised once, by MIDI note.
template <class T, class Make>
const T& Cached(std::array<T, 128>& cache, int note, Make&& make) {
  T& slot = cache[static_cast<std::size_t>(std::clamp(note, 0, 127))];
  if (slot.empty()) slot = make(note);
  return slot;
}

}  // namespace

MusicBuffer SoundBank::SynthesiseMusic(const std::atomic<bool>* stop) {
  Loop loop(Frames(kBar * kMusicBars));
  // The pad is the same each pass: four bars of it, wrapping as the loop does, are made once
  // and laid down three times.
  Loop pads(Frames(kBar * static_cast<double>(kChords.size())));
  for (std::size_t c = 0; c < kChords.size(); ++c) {
    if (Stopped(stop)) return {};
    for (int note : kChords[c].notes) pads.AddStereo(static_cast<double>(c) * kBar, PadNote(note), 0.22f);
  }
  for (int bar = 0; bar < kMusicBars; bar += static_cast<int>(kChords.size())) loop.AddLoop(bar * kBar, pads);
  std::array<std::vector<float>, 128> arps;
  std::array<std::vector<float>, 128> basses;
  const auto arp = [](int n) { return Pluck(n, 0.14, 0.45, 0.3f); };
  const auto bass = [](int n) { return Pluck(n, 0.35, 1.2, 0.5f); };

  for (int bar = 0; bar < kMusicBars; ++bar) {
    if (Stopped(stop)) return {};
    const Chord& chord = kChords[static_cast<std::size_t>(bar) % kChords.size()];
    const int pass = bar / static_cast<int>(kChords.size());  // 0, 1, 2: the loop builds up
    const double start = bar * kBar;

    // Bass: the root on the first beat, again on the third after the first pass, and an
    // octave pick-up before the next bar in the last pass.
    loop.AddMono(start, Cached(basses, chord.bass, bass), 0.55f, 0.55f);
    if (pass > 0) loop.AddMono(start + 2.0 * kBeat, Cached(basses, chord.bass, bass), 0.4f, 0.4f);
    if (pass == 2) loop.AddMono(start + 3.5 * kBeat, Cached(basses, chord.bass + 12, bass), 0.25f, 0.25f);

    // Arpeggio an octave above the pad: up the chord and its octave and back, in eighths
    // (quarters in the first pass), alternating a little left and right; the last pass
    // starts from the top.
    const std::array<int, 8> order = pass == 2 ? std::array<int, 8>{4, 3, 2, 1, 0, 1, 2, 3}
                                               : std::array<int, 8>{0, 1, 2, 3, 4, 3, 2, 1};
    for (int step = 0; step < 8; ++step) {
      if (pass == 0 && step % 2 == 1) continue;
      const int index = order[static_cast<std::size_t>(step)];
      const int note = (index == 4 ? chord.notes[0] + 12 : chord.notes[static_cast<std::size_t>(index)]) + 12;
      const bool left = step % 2 == 0;
      loop.AddMono(start + step * 0.5 * kBeat, Cached(arps, note, arp), left ? 0.3f : 0.18f, left ? 0.18f : 0.3f);
    }
  }
  return loop.Finish();
}

}  // namespace platform
