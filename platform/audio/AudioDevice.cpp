/*
 * Connects the mixer to SDL's audio output. Open starts the subsystem, builds the mixer and the
 * device, and installs the mixer as the facade's sink; from then on SDL calls Callback on its own
 * audio thread, while the game's requests reach the mixer through the sink. The destructor undoes
 * this in reverse.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<AudioDevice> AudioDevice::Open(std::shared_ptr<const SoundBank> bank, std::string* why) {
  auto fail = [why](const std::string& reason) -> std::unique_ptr<AudioDevice> {
    if (why) *why = reason;
    return nullptr;
  };
  if (!bank) return fail("no sounds to play");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("cannot start the audio system: ") + SDL_GetError());
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::string(driver) == "dummy") {
    // No AudioDevice exists yet whose destructor would do this, so the subsystem is given back by
    // hand.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("there is no audio output (SDL's dummy driver)");
  }
  auto device = std::unique_ptr<AudioDevice>(new AudioDevice());
  device->bank_ = std::move(bank);
  device->mixer_ = std::make_unique<Mixer>(*device->bank_);
  device->driver_ = driver;

  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = 512;  // about 11 ms a callback
  want.callback = &AudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
  // renders 48 kHz stereo float.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    // The text is copied before the reset, whose clean-up may change SDL's error.
    const std::string reason = std::string("cannot open an audio output: ") + SDL_GetError();
    device.reset();
    return fail(reason);
  }
  Audio::Get().SetSink(device->mixer_.get());
  // SDL opens devices paused. Starting after SetSink means the current settings are sent to the
  // mixer before the first callback.
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  // Another sink may have been installed meanwhile, and that one must stay.
  if (Audio::Get().sink() == mixer_.get()) Audio::Get().SetSink(nullptr);
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  // SDL counts bytes, the mixer stereo frames: 4096 bytes at 8 bytes a frame are 512 frames.
  const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
  device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform
