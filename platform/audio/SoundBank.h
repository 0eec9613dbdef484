#pragma once
// Every sound of the game, synthesised once into read-only buffers: the effects and the
// music loop. Nothing is read from files.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/Sound.h"

namespace platform {

/// One effect: mono samples in −1..1 at `kEffectRate`.
struct EffectBuffer {
  std::vector<float> samples;
  /// Seconds.
  double duration() const;
};

/// The music loop: interleaved stereo 16-bit samples at `kMusicRate`, made to loop without
/// a seam (the tails of its last notes ring on into its first frames).
struct MusicBuffer {
  std::vector<std::int16_t> samples;
  /// Stereo frames (half the samples).
  std::size_t frames() const { return samples.size() / 2; }
  /// Seconds.
  double duration() const;
};

/// The synthesised sounds. Made once (a few milliseconds, at start-up or when a device
/// opens) and only read afterwards, from any thread.
class SoundBank {
 public:
  /// Samples a second of the effects (the mixer's own rate).
  static constexpr int kEffectRate = 48000;
  /// Samples a second of the music: half the mixer's rate, which its soft tones do not miss,
  /// for half the memory.
  static constexpr int kMusicRate = 24000;
  /// The largest magnitude of any effect, and of the music (which sits under the effects).
  static constexpr float kEffectPeak = 0.5f;
  static constexpr float kMusicPeak = 0.3f;
  /// The music's tempo (beats a minute) and length (four-beat bars); 12 bars at 96 make 30 s.
  static constexpr int kMusicBeatsPerMinute = 96;
  static constexpr int kMusicBars = 12;
  /// MIDI note of the scale's root (60: C4, the scale C D E G A). The Cube pluck sounds an
  /// octave higher (C5); the other tuned effects and the music use the same scale.
  static constexpr int kRootNote = 60;

  /// Synthesises every effect and the music. A raised `stop` (read before each effect and
  /// between the music's parts, from any thread) ends the work early: the bank comes back
  /// incomplete (`complete()` false), so a process that quits does not wait for sounds it
  /// will never play.
  static SoundBank Synthesise(const std::atomic<bool>* stop = nullptr);
  /// Synthesises only `sound` (tests, and the effects' part of `Synthesise`).
  static EffectBuffer SynthesiseEffect(Sound sound);
  /// Synthesises only the music; empty when `stop` was raised before its end.
  static MusicBuffer SynthesiseMusic(const std::atomic<bool>* stop = nullptr);

  const EffectBuffer& effect(Sound sound) const { return effects_[static_cast<std::size_t>(sound)]; }
  const MusicBuffer& music() const { return music_; }
  /// False when `Synthesise` was stopped before every sound was made.
  bool complete() const { return complete_; }
  /// Bytes held by the samples.
  std::size_t bytes() const;

 private:
  static bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

  std::array<EffectBuffer, kSoundCount> effects_;
  MusicBuffer music_;
  bool complete_ = false;
};

}  // namespace platform
