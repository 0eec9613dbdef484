#pragma once
// The game's way to sound: effects, the music and the player's settings for both. Requests
// go to the installed sink (the mixer of the open audio device, or a test's recorder); with
// none installed they are accepted and dropped, and the settings are still kept, so a
// settings screen works the same with or without a device.

#include <optional>
#include <string_view>

#include "platform/audio/Sound.h"

namespace platform {

/// A mixing bus: every effect plays on `Effects`, the music on `Music`.
enum class AudioBus { Effects, Music };

/// Where the facade's requests go. Every call comes from the game's thread; an
/// implementation that plays on another thread hands them over itself (the mixer posts them
/// into its queue). Values arrive already checked and clamped by the facade.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  /// Starts effect `sound` at `gain` (0..1, linear amplitude) and `pitch` (playback rate:
  /// 1 as synthesised, 2 an octave up; 0.25..4).
  virtual void Play(Sound sound, float gain, float pitch) = 0;
  /// Starts the music loop from its beginning (`true`), or stops it (`false`).
  virtual void SetMusic(bool playing) = 0;
  /// The bus's gain (0..1, linear amplitude; 0 when the player turned the bus off).
  virtual void SetBusGain(AudioBus bus, float gain) = 0;
  /// The music's ducking gain (0..1, linear; 1 is not ducked), reached smoothly.
  virtual void SetMusicDuck(float gain) = 0;
  /// Paused: what plays now holds where it is and is silent until resumed; effects started
  /// while paused (the pause screen's buttons) still play.
  virtual void SetPaused(bool paused) = 0;
};

/// The audio facade of the process (`Audio::Get()`); use it from the game's thread only.
///
/// Volumes are the player's settings, 0..1 as a slider shows them; the gain that reaches a
/// bus is the volume squared (so the slider's middle sounds about half as loud), or 0 when
/// the bus is off. Nothing here is stored: the settings screen keeps them in the preference
/// store and sets them here at start-up.
class Audio {
 public:
  /// The facade of the process.
  static Audio& Get();

  /// Plays effect `sound`. `volume` 0..1 scales it (clamped), `pitch` is the playback rate
  /// (1 as synthesised, 2 an octave up; clamped to 0.25..4). Dropped while the effects bus
  /// is off or no sink is installed.
  void Play(Sound sound, float volume = 1.0f, float pitch = 1.0f);
  /// Plays the effect named `name` (`SoundName`); false, with a log line, for a name that
  /// is no effect.
  bool Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);

  /// Starts the music loop from its beginning (a no-op while it plays already).
  void PlayMusic();
  /// Stops the music.
  void StopMusic();
  /// True between PlayMusic and StopMusic (also while the music bus is off or paused).
  bool musicPlaying() const { return musicPlaying_; }
  /// Ducks the music (fever, a fanfare): `ducked` lowers it to `kDuckGain` smoothly.
  void SetMusicDucked(bool ducked);
  bool musicDucked() const { return ducked_; }
  /// The music's gain while ducked (linear amplitude).
  static constexpr float kDuckGain = 0.6f;

  /// Sets the bus's volume, 0..1 (clamped; NaN is ignored).
  void SetVolume(AudioBus bus, float volume);
  /// The bus's volume, 0..1 (1 by default).
  float volume(AudioBus bus) const { return volume_[Index(bus)]; }
  /// Turns the bus on or off (on by default); off silences it at once and keeps its volume.
  void SetEnabled(AudioBus bus, bool enabled);
  bool enabled(AudioBus bus) const { return enabled_[Index(bus)]; }
  /// The gain the bus gets now: volume squared, or 0 while off.
  float busGain(AudioBus bus) const;

  /// Pauses everything that plays (the engine's pause); sounds started while paused play.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  /// Installs `sink` (not owned; null: none, requests are dropped). The new sink gets the
  /// current settings, the pause and the music at once. The audio device does this when it
  /// opens and closes; tests install a recorder.
  void SetSink(AudioSink* sink);
  /// The installed sink, or null.
  AudioSink* sink() const { return sink_; }

  /// Back to the defaults: no sink, both buses on at volume 1, not paused, no music.
  void Reset();

 private:
  static int Index(AudioBus bus) { return bus == AudioBus::Music ? 1 : 0; }
  void SendBus(AudioBus bus);

  AudioSink* sink_ = nullptr;
  float volume_[2] = {1.0f, 1.0f};
  bool enabled_[2] = {true, true};
  bool paused_ = false;
  bool musicPlaying_ = false;
  bool ducked_ = false;
};

}  // namespace platform
