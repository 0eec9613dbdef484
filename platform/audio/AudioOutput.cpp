#include "platform/audio/AudioOutput.h"

#include "platform/core/Log.h"

namespace platform {

AudioOutput::AudioOutput() : bank_(std::make_shared<SoundBank>()) {
  // Without threads the work would run here and now: it waits for `Open` instead.
  if (!JoiningThread::HasThreads()) return;
  synthesis_ = std::make_unique<JoiningThread>([this] {
    *bank_ = SoundBank::Synthesise();
    ready_.store(true, std::memory_order_release);
  });
}

AudioOutput::~AudioOutput() {
  device_.reset();
  synthesis_.reset();  // joins
}

bool AudioOutput::Open() {
  if (opened_) return device_ != nullptr;
  opened_ = true;
  if (synthesis_) synthesis_->Join();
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
