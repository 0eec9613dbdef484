#pragma once
// The one mixer: effects on a fixed pool of voices and the music loop, summed at 48 kHz
// stereo, under per-bus gains and a limiter. The game's thread posts requests; the audio
// thread renders. Between them is only a lock-free queue.

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SpscQueue.h"

namespace platform {

/// Mixes what the game plays. The `AudioSink` calls come from one thread (the game's) and
/// only post a command; `Render` runs on one other thread (the audio callback), drains the
/// commands and mixes: it takes no lock and allocates nothing. The bank is only read and
/// must outlive the mixer.
///
/// - Voices: `kVoices` effects at once; when all are busy a new effect takes the voice that
///   is quietest now (its gain times what is left of it).
/// - Merging: an effect started again at the same pitch within `kMergeSeconds` of the last
///   start is not stacked: the voice playing it gets a little louder (at most its full
///   gain), so a burst of many cubes sounds as one fuller note per pitch.
/// - Gains: each bus's gain, the music's duck, its fade in and out, and the pause move
///   smoothly (no clicks); paused voices and the music hold their place, silent.
/// - Limiter: the sum never exceeds `kCeiling`: the gain drops at once when a sample would
///   pass it and comes back over about 0.1 s.
class Mixer final : public AudioSink {
 public:
  /// Output frames a second, and channels (interleaved left, right).
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  /// Effects that can sound at once.
  static constexpr int kVoices = 32;
  /// Repeats of an effect at the same pitch closer than this merge, seconds.
  static constexpr double kMergeSeconds = 0.03;
  /// The largest magnitude any output sample has (about −1 dB of full scale).
  static constexpr float kCeiling = 0.89f;
  /// Commands that can wait between two renders; more are dropped and counted.
  static constexpr std::size_t kQueueSize = 1024;

  explicit Mixer(const SoundBank& bank);

  // The game's thread.
  void Play(Sound sound, float gain, float pitch) override;
  void SetMusic(bool playing) override;
  void SetBusGain(AudioBus bus, float gain) override;
  void SetMusicDuck(float gain) override;
  void SetPaused(bool paused) override;
  /// Commands refused because the queue was full (any thread; wraps after 2^32).
  std::uint32_t droppedCommands() const { return dropped_.load(std::memory_order_relaxed); }

  // The audio thread.
  /// Drains the commands, then writes `frames` interleaved stereo frames to `out`.
  void Render(float* out, int frames);

  /// What the last render left, for tests and diagnostics (any thread).
  int activeVoices() const { return activeVoices_.load(std::memory_order_relaxed); }
  /// Effects merged into a voice already playing them, so far (wraps after 2^32).
  std::uint32_t mergedPlays() const { return merged_.load(std::memory_order_relaxed); }
  /// True while the music sounds (also while it fades out).
  bool musicSounding() const { return musicSounding_.load(std::memory_order_relaxed); }
  /// The largest magnitude of the sum before the limiter, since the start (0..).
  float peakBeforeLimiter() const { return peakIn_.load(std::memory_order_relaxed); }

 private:
  struct Command {
    enum class Kind : std::uint8_t { Play, Music, BusGain, Duck, Pause };
    Kind kind = Kind::Play;
    std::uint8_t index = 0;  // the sound, or the bus
    bool flag = false;       // music on, paused
    float gain = 0.0f;
    float pitch = 1.0f;
  };
  struct Voice {
    const EffectBuffer* buffer = nullptr;  // null: free
    double position = 0.0;                 // in the buffer's samples
    float step = 1.0f;                     // buffer samples an output frame
    float gain = 0.0f;
    float pitch = 1.0f;
    Sound sound = Sound::Cube;
    std::uint64_t startFrame = 0;
    bool held = false;  // started before the pause: silent and still until resumed
  };
  // A gain that moves toward its target by a time constant.
  struct Smoothed {
    float value = 1.0f;
    float target = 1.0f;
    float Next(float frames, float tauSeconds);
  };

  void Post(const Command& command);
  void Apply(const Command& command);
  void StartVoice(Sound sound, float gain, float pitch);
  void MixChunk(float* out, int frames);

  const SoundBank& bank_;
  SpscQueue<Command, kQueueSize> queue_;
  std::atomic<std::uint32_t> dropped_{0};

  // Owned by the audio thread.
  std::array<Voice, kVoices> voices_{};
  std::uint64_t frame_ = 0;  // frames rendered so far
  Smoothed effects_;
  Smoothed music_;
  Smoothed duck_;
  Smoothed hold_;        // 1 while playing, 0 while paused: what held voices sound at
  Smoothed musicFade_;   // 0 while stopped
  bool musicOn_ = false;
  bool paused_ = false;
  double musicPosition_ = 0.0;  // in music frames
  float limiter_ = 1.0f;

  std::atomic<int> activeVoices_{0};
  std::atomic<std::uint32_t> merged_{0};
  std::atomic<bool> musicSounding_{false};
  std::atomic<float> peakIn_{0.0f};
};

}  // namespace platform
