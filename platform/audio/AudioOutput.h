#pragma once
// The sound of a run with a window: the sounds are synthesised on a thread of their own,
// so they cost the frames nothing, and the device opens once they are made.

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/core/JoiningThread.h"

namespace platform {

/// Made once a run has a window (headless runs make none, and so open no device). Where
/// threads are missing (a browser build without them) the sounds are made in `Open`, which
/// such a build calls at the player's first touch.
class AudioOutput {
 public:
  /// Starts synthesising the sounds.
  AudioOutput();
  /// Stops the synthesis between two sounds and waits for that (not for the rest of the
  /// sounds: a run that quits early does not wait for them); closes the device if open.
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// True once the sounds are made (`Open` will not wait).
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  /// Opens the audio device with the sounds (waiting for them if they are not made yet)
  /// and logs "Audio: <driver>, 48000 Hz stereo (...)" with what the sounds and the device
  /// cost, or "Audio: silent (<why>)". Only the first
  /// call does anything; later ones return what it returned. True when a device plays.
  /// From the game's thread: the window's loop once `ready()`, or a browser's first touch.
  bool Open();
  /// True once `Open` was called.
  bool opened() const { return opened_; }
  /// The open device, or null.
  const AudioDevice* device() const { return device_.get(); }

 private:
  std::shared_ptr<SoundBank> bank_;
  std::unique_ptr<JoiningThread> synthesis_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> stop_{false};  // raised as the output goes
  double synthesisMs_ = 0.0;  // written before ready_ is set
  std::unique_ptr<AudioDevice> device_;
  bool opened_ = false;
};

}  // namespace platform
