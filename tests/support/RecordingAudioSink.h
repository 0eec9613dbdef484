#pragma once
// An audio sink that remembers every request, for tests of what the game plays.

#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform::testing {

/// Installed into `Audio::Get()` for its lifetime (the facade is reset before and after, so
/// every test starts from the defaults); records what reaches it.
class RecordingAudioSink final : public AudioSink {
 public:
  /// One effect started.
  struct Played {
    Sound sound;
    float gain;
    float pitch;
  };

  RecordingAudioSink();
  ~RecordingAudioSink() override;
  RecordingAudioSink(const RecordingAudioSink&) = delete;
  RecordingAudioSink& operator=(const RecordingAudioSink&) = delete;

  void Play(Sound sound, float gain, float pitch) override { played.push_back({sound, gain, pitch}); }
  void SetMusic(bool playing) override { music.push_back(playing); }
  void SetBusGain(AudioBus bus, float gain) override { (bus == AudioBus::Music ? musicGain : effectsGain) = gain; }
  void SetMusicDuck(float gain) override { duck = gain; }
  void SetPaused(bool value) override { paused = value; }

  /// The names of the effects played so far, in order ("Cube", "Coin", ...).
  std::vector<std::string> Names() const;
  /// How many times `sound` was played.
  int Count(Sound sound) const;

  std::vector<Played> played;
  std::vector<bool> music;  // every start (true) and stop (false), in order
  float effectsGain = -1.0f;
  float musicGain = -1.0f;
  float duck = -1.0f;
  bool paused = false;
};

}  // namespace platform::testing
