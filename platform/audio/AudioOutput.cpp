/*
 * Prepares the sounds in the background and opens the device once they exist. The constructor's
 * thread fills bank_ and then raises ready_; Open joins that thread, or makes the sounds itself
 * where there is none, and hands the bank to AudioDevice.
 */
#include "platform/audio/AudioOutput.h"

#include <chrono>

#include "platform/core/Log.h"

namespace platform {
namespace {
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

AudioOutput::AudioOutput() : bank_(std::make_shared<SoundBank>()) {
  // Without threads the work would run here and now: it waits for `Open` instead.
  if (!JoiningThread::HasThreads()) return;
  synthesis_ = std::make_unique<JoiningThread>([this] {
    const auto start = std::chrono::steady_clock::now();
    SoundBank made = SoundBank::Synthesise(&stop_);
    if (!made.complete()) return;  // the output is going
    *bank_ = std::move(made);
    synthesisMs_ = MillisecondsSince(start);
    // The release store pairs with the acquire in ready(): whoever sees true also sees the
    // finished bank and synthesisMs_.
    ready_.store(true, std::memory_order_release);
  });
}

AudioOutput::~AudioOutput() {
  // Raised before the join, or the destructor would wait for the whole synthesis.
  stop_.store(true, std::memory_order_relaxed);
  device_.reset();
  synthesis_.reset();  // joins
}

bool AudioOutput::Open() {
  if (opened_) return device_ != nullptr;
  // Set before anything can fail, so a failed open is final and is not tried again.
  opened_ = true;
  if (synthesis_) synthesis_->Join();
  // Still not ready after the join means that no thread did the work, so it is done here and the
  // caller waits for it.
  if (!ready()) {
    const auto start = std::chrono::steady_clock::now();
    *bank_ = SoundBank::Synthesise();
    synthesisMs_ = MillisecondsSince(start);
    ready_.store(true, std::memory_order_release);
  }
  const auto start = std::chrono::steady_clock::now();
  std::string why;
  device_ = AudioDevice::Open(bank_, &why);
  if (!device_) {
    Log("Audio: silent (" + why + ")");
    return false;
  }
  Log("Audio: " + device_->driver() + ", " + std::to_string(Mixer::kSampleRate) + " Hz stereo (sounds made in " +
      std::to_string(static_cast<int>(synthesisMs_)) + " ms, " + std::to_string(bank_->bytes() / 1024) +
      " KiB; device opened in " + std::to_string(static_cast<int>(MillisecondsSince(start))) + " ms)");
  return true;
}

}  // namespace platform
