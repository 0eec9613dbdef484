/*
 * Checks the game's sound requests, remembers the player's settings and passes both to the
 * installed sink, if there is one. The setters store their value before they send it, so SetSink
 * can bring a sink that arrives later up to date by replaying the stored state. Effects are not
 * remembered: without a sink they are lost.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace platform {
namespace {
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;
}  // namespace

Audio& Audio::Get() {
  static Audio audio;
  return audio;
}

void Audio::Play(Sound sound, float volume, float pitch) {
  if (!sink_ || !enabled_[Index(AudioBus::Effects)]) return;
  if (static_cast<int>(sound) >= kSoundCount) return;
  if (!(volume > 0.0f)) return;  // also NaN
  // A NaN would pass through std::clamp unchanged, so an unusable pitch becomes normal speed
  // before the clamp.
  if (!std::isfinite(pitch)) pitch = 1.0f;
  sink_->Play(sound, std::min(volume, 1.0f), std::clamp(pitch, kMinPitch, kMaxPitch));
}

bool Audio::Play(std::string_view name, float volume, float pitch) {
  const std::optional<Sound> sound = FindSound(name);
  if (!sound) {
    LogWarning("Audio: there is no sound \"" + std::string(name) + "\"");
    return false;
  }
  // True means only that the name exists; the overload may still drop the sound, for example while
  // effects are off.
  Play(*sound, volume, pitch);
  return true;
}

void Audio::PlayMusic() {
  if (musicPlaying_) return;
  musicPlaying_ = true;
  if (sink_) sink_->SetMusic(true);
}

void Audio::StopMusic() {
  if (!musicPlaying_) return;
  musicPlaying_ = false;
  if (sink_) sink_->SetMusic(false);
}

void Audio::SetMusicDucked(bool ducked) {
  if (ducked_ == ducked) return;
  ducked_ = ducked;
  if (sink_) sink_->SetMusicDuck(ducked ? kDuckGain : 1.0f);
}

void Audio::SetVolume(AudioBus bus, float volume) {
  if (std::isnan(volume)) return;
  volume_[Index(bus)] = std::clamp(volume, 0.0f, 1.0f);
  SendBus(bus);
}

void Audio::SetEnabled(AudioBus bus, bool enabled) {
  enabled_[Index(bus)] = enabled;
  SendBus(bus);
}

float Audio::busGain(AudioBus bus) const {
  const int i = Index(bus);
  // Volume 0.5 gives a gain of 0.25. Turning the bus off leaves volume_ as it was, so turning it
  // on restores the same gain.
  return enabled_[i] ? volume_[i] * volume_[i] : 0.0f;
}

void Audio::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (sink_) sink_->SetPaused(paused);
}

void Audio::SetSink(AudioSink* sink) {
  sink_ = sink;
  if (!sink_) return;
  SendBus(AudioBus::Effects);
  SendBus(AudioBus::Music);
  sink_->SetMusicDuck(ducked_ ? kDuckGain : 1.0f);
  sink_->SetPaused(paused_);
  // Sent last, so the music starts with its gains and the pause already in place.
  if (musicPlaying_) sink_->SetMusic(true);
}

void Audio::Reset() { *this = Audio(); }

void Audio::SendBus(AudioBus bus) {
  if (sink_) sink_->SetBusGain(bus, busGain(bus));
}

}  // namespace platform
