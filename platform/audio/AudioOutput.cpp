#include "platform/audio/AudioOutput.h"

#include "platform/core/Log.h"

namespace platform {
namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

AudioOutput::AudioOutput() : bank_(std::make_shared<SoundBank>()) {
  if constexpr (kThreads) {
    synthesis_ = std::thread([this] {
      *bank_ = SoundBank::Synthesise();
      ready_.store(true, std::memory_order_release);
    });
  }
}

AudioOutput::~AudioOutput() {
  device_.reset();
  if (synthesis_.joinable()) synthesis_.join();
}

bool AudioOutput::Open() {
  if (opened_) return device_ != nullptr;
  opened_ = true;
  if (synthesis_.joinable()) synthesis_.join();
  if (!ready()) {
    *bank_ = SoundBank::Synthesise();
    ready_.store(true, std::memory_order_release);
  }
  std::string why;
  device_ = AudioDevice::Open(bank_, &why);
  if (!device_) {
    Log("Audio: silent (" + why + ")");
    return false;
  }
  Log("Audio: " + device_->driver() + ", " + std::to_string(Mixer::kSampleRate) + " Hz stereo");
  return true;
}

}  // namespace platform
