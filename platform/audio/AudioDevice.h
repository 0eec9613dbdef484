#pragma once
// The sound card: SDL's audio output with the mixer on its callback, installed as the
// audio facade's sink while it is open.

#include <memory>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"

namespace platform {

/// An open audio output. Opening is one call (`Open`), so a platform that may only start
/// sound after a user's gesture (a browser) can make it then. Headless runs never open one.
class AudioDevice {
 public:
  /// Opens the default output at 48 kHz stereo float (SDL converts where the device differs),
  /// plays `bank` through a new mixer and installs the mixer as `Audio::Get()`'s sink.
  /// Null, with the reason in `why`, when there is no usable device: SDL's audio cannot
  /// start, no output opens, or the driver is SDL's "dummy" (which plays nothing); the
  /// facade then keeps dropping requests. SDL_AUDIODRIVER=disk records the output to the
  /// file SDL_DISKAUDIOFILE names.
  static std::unique_ptr<AudioDevice> Open(std::shared_ptr<const SoundBank> bank, std::string* why);
  /// Removes the sink, then closes the output (the callback has stopped before the mixer goes).
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The mixer on the callback (its counters for diagnostics).
  const Mixer& mixer() const { return *mixer_; }
  /// SDL's name of the driver in use ("pulseaudio", "alsa", "disk", ...).
  const std::string& driver() const { return driver_; }

 private:
  AudioDevice() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  std::shared_ptr<const SoundBank> bank_;
  std::unique_ptr<Mixer> mixer_;
  std::string driver_;
  unsigned device_ = 0;
};

}  // namespace platform
