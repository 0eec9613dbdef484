/*
 * Mixes effects and looping music into stereo float samples. The sink methods only pack a Command
 * and push it into a queue; Render, on the audio side, pops the commands, lets Apply change
 * targets and voices, and then mixes in chunks. This keeps the voices, gains and positions to the
 * rendering thread, and only the counters and status values are shared as atomics. Each gain
 * glides to its target, so changes do not click.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The audio thread takes no lock: every value it shares is a lock-free atomic.
static_assert(std::atomic<std::size_t>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<float>::is_always_lock_free);

// How fast each gain follows its target (time constants, seconds).
constexpr float kBusTau = 0.02f;
constexpr float kDuckTau = 0.25f;
constexpr float kHoldTau = 0.01f;
constexpr float kMusicInTau = 0.15f;
constexpr float kMusicOutTau = 0.3f;
// The limiter's return to full gain, seconds.
constexpr float kLimiterRelease = 0.1f;
// Gains closer than this to their target are at it.
constexpr float kSnap = 1e-4f;
// Frames mixed with one set of smoothed gains.
constexpr int kChunk = 128;
// How much louder a merged repeat makes its voice, as a share of the repeat's gain.
constexpr float kMergeShare = 0.25f;

// How many source frames pass per output frame: a source at half the output rate steps by 0.5, and
// the samples between are interpolated.
constexpr double kMusicStep = static_cast<double>(SoundBank::kMusicRate) / Mixer::kSampleRate;
constexpr double kEffectStep = static_cast<double>(SoundBank::kEffectRate) / Mixer::kSampleRate;
constexpr auto kMergeFrames = static_cast<std::uint64_t>(Mixer::kMergeSeconds * Mixer::kSampleRate);

}  // namespace

// Moves the value exponentially towards the target. At 48 kHz, 128 frames with a time constant of
// 0.02 s cover about 12% of the distance. The snap matters beyond tidiness: a pure exponential
// only creeps closer, while Apply and MixChunk test for exactly 0 and 1.
float Mixer::Smoothed::Next(float frames, float tauSeconds) {
  value = target + (value - target) * std::exp(-frames / (tauSeconds * kSampleRate));
  if (std::abs(value - target) < kSnap) value = target;
  return value;
}

Mixer::Mixer(const SoundBank& bank) : bank_(bank) {
  // Both value and target are zero, so the music stays silent until a Music command raises the
  // target.
  musicFade_.value = musicFade_.target = 0.0f;
}

void Mixer::Post(const Command& command) {
  // A full queue loses the command instead of making the game's thread wait; the loss is counted.
  if (!queue_.TryPush(command)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::Play(Sound sound, float gain, float pitch) {
  Command c;
  c.kind = Command::Kind::Play;
  c.index = static_cast<std::uint8_t>(sound);
  c.gain = gain;
  c.pitch = pitch;
  Post(c);
}

void Mixer::SetMusic(bool playing) {
  Command c;
  c.kind = Command::Kind::Music;
  c.flag = playing;
  Post(c);
}

void Mixer::SetBusGain(AudioBus bus, float gain) {
  Command c;
  c.kind = Command::Kind::BusGain;
  // Apply reads this index back, so the two must agree that 1 is the music.
  c.index = bus == AudioBus::Music ? 1 : 0;
  c.gain = gain;
  Post(c);
}

void Mixer::SetMusicDuck(float gain) {
  Command c;
  c.kind = Command::Kind::Duck;
  c.gain = gain;
  Post(c);
}

void Mixer::SetPaused(bool paused) {
  Command c;
  c.kind = Command::Kind::Pause;
  c.flag = paused;
  Post(c);
}

void Mixer::Apply(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Play:
      if (c.index < kSoundCount) StartVoice(static_cast<Sound>(c.index), std::clamp(c.gain, 0.0f, 1.0f), c.pitch);
      break;
    case Command::Kind::Music:
      // A music started while it is silent begins at its start; one that is still fading out
      // comes back from where it is.
      if (c.flag && !musicOn_ && musicFade_.value == 0.0f) musicPosition_ = 0.0;
      musicOn_ = c.flag;
      musicFade_.target = c.flag ? 1.0f : 0.0f;
      break;
    case Command::Kind::BusGain:
      (c.index == 1 ? music_ : effects_).target = std::clamp(c.gain, 0.0f, 1.0f);
      break;
    case Command::Kind::Duck:
      duck_.target = std::clamp(c.gain, 0.0f, 1.0f);
      break;
    case Command::Kind::Pause:
      // A repeated pause must not run the loop below again, or it would also hold the effects
      // started during the pause.
      if (c.flag == paused_) break;
      paused_ = c.flag;
      hold_.target = paused_ ? 0.0f : 1.0f;
      if (paused_) {
        // Only the voices alive at this moment are held. Those started later have held false and
        // so play through the pause.
        for (Voice& v : voices_)
          if (v.buffer) v.held = true;
      }
      break;
  }
}

void Mixer::StartVoice(Sound sound, float gain, float pitch) {
  // Written as negated comparisons so that NaN is refused as well.
  if (!(gain > 0.0f) || !(pitch > 0.0f)) return;
  const EffectBuffer& buffer = bank_.effect(sound);
  // Interpolation needs a sample and its successor.
  if (buffer.samples.size() < 2) return;
  // A repeat of what just started, at the same pitch: one fuller voice, not two.
  for (Voice& v : voices_) {
    if (v.buffer && !v.held && v.sound == sound && std::abs(v.pitch - pitch) <= 1e-3f * pitch &&
        frame_ - v.startFrame < kMergeFrames) {
      // A voice at 0.6 repeated at 0.4 rises to 0.7, and never goes above 1.
      v.gain = std::min(1.0f, v.gain + gain * kMergeShare);
      merged_.fetch_add(1, std::memory_order_relaxed);
      return;
    }
  }
  Voice* slot = nullptr;
  float quietest = 0.0f;
  for (Voice& v : voices_) {
    if (!v.buffer) {
      slot = &v;
      break;
    }
    const double left = 1.0 - v.position / static_cast<double>(v.buffer->samples.size());
    // Estimates what would be lost by cutting the voice off: gain 0.8 with three quarters played
    // counts 0.2, or 0.1 if held. A free slot wins at once; otherwise the lowest estimate is
    // replaced, so a new effect is not refused for lack of room.
    const float loudness = v.gain * static_cast<float>(left) * (v.held ? 0.5f : 1.0f);
    if (!slot || loudness < quietest) {
      slot = &v;
      quietest = loudness;
    }
  }
  *slot = Voice{&buffer, 0.0, static_cast<float>(kEffectStep * pitch), gain, pitch, sound, frame_, false};
}

void Mixer::Render(float* out, int frames) {
  if (!out || frames <= 0) return;
  Command command;
  while (queue_.TryPop(command)) Apply(command);
  // Gains are stepped once per chunk: 300 frames are mixed as 128, 128 and 44. Commands were all
  // applied before the first chunk, so they take effect at the start of a call.
  for (int done = 0; done < frames; done += kChunk) {
    const int n = std::min(kChunk, frames - done);
    MixChunk(out + static_cast<std::ptrdiff_t>(done) * kChannels, n);
    // This is the clock for merging repeats. It stands still while commands are applied, so equal
    // effects from one batch have the same start frame and merge.
    frame_ += static_cast<std::uint64_t>(n);
  }
  int active = 0;
  for (const Voice& v : voices_) active += v.buffer ? 1 : 0;
  // Published for other threads to read; each value stands alone, so relaxed order is enough.
  activeVoices_.store(active, std::memory_order_relaxed);
  musicSounding_.store(musicOn_ || musicFade_.value > 0.0f, std::memory_order_relaxed);
}

void Mixer::MixChunk(float* out, int n) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(n) * kChannels, 0.0f);
  const auto frames = static_cast<float>(n);
  const float inv = 1.0f / frames;

  // The old value is read before Next moves it. The pair gives the gain at both ends of the chunk,
  // and the samples between are ramped linearly.
  const float effects0 = effects_.value, effects1 = effects_.Next(frames, kBusTau);
  const float hold0 = hold_.value, hold1 = hold_.Next(frames, kHoldTau);
  // The pause fade has fully ended, so held voices and the music are skipped and their positions
  // stay where they are for the resume.
  const bool heldFrozen = hold0 == 0.0f && hold1 == 0.0f;

  for (Voice& v : voices_) {
    if (!v.buffer) continue;
    if (v.held && heldFrozen) continue;
    // Waits until the fade-in has reached 1. Dropping the flag earlier would make the gain jump to
    // full in the middle of the fade.
    if (v.held && !paused_ && hold0 == 1.0f) v.held = false;  // fully resumed
    const float* data = v.buffer->samples.data();
    const std::size_t last = v.buffer->samples.size() - 1;
    const float g0 = v.gain * effects0 * (v.held ? hold0 : 1.0f);
    const float g1 = v.gain * effects1 * (v.held ? hold1 : 1.0f);
    double pos = v.position;
    for (int i = 0; i < n; ++i) {
      const auto index = static_cast<std::size_t>(pos);
      // The last sample serves only as the end point of the interpolation; once it is reached, the
      // voice frees its slot.
      if (index >= last) {
        v.buffer = nullptr;
        break;
      }
      const float frac = static_cast<float>(pos - static_cast<double>(index));
      const float s = data[index] + (data[index + 1] - data[index]) * frac;
      const float g = g0 + (g1 - g0) * static_cast<float>(i) * inv;
      // Effects are mono, so the same value is added to both channels.
      out[2 * i] += s * g;
      out[2 * i + 1] += s * g;
      pos += v.step;
    }
    v.position = pos;
  }

  // The product is taken before and after the three gains move, and the music ramps between the
  // two.
  const float music0 = music_.value * duck_.value * musicFade_.value;
  music_.Next(frames, kBusTau);
  duck_.Next(frames, kDuckTau);
  musicFade_.Next(frames, musicOn_ ? kMusicInTau : kMusicOutTau);
  const float music1 = music_.value * duck_.value * musicFade_.value;
  const std::vector<std::int16_t>& track = bank_.music().samples;
  const std::size_t trackFrames = track.size() / 2;
  // The position moves only while the music can be heard and is not frozen, so it continues from
  // the same place afterwards.
  if (trackFrames > 1 && (music0 > 0.0f || music1 > 0.0f) && !heldFrozen) {
    constexpr float kToFloat = 1.0f / 32768.0f;
    const float m0 = music0 * hold0 * kToFloat, m1 = music1 * hold1 * kToFloat;
    double pos = musicPosition_;
    for (int i = 0; i < n; ++i) {
      const auto index = static_cast<std::size_t>(pos);
      // The last frame blends into the first, which keeps the loop free of a step.
      const std::size_t next = index + 1 == trackFrames ? 0 : index + 1;
      const float frac = static_cast<float>(pos - static_cast<double>(index));
      const float g = m0 + (m1 - m0) * static_cast<float>(i) * inv;
      const float l = track[2 * index] + (track[2 * next] - track[2 * index]) * frac;
      const float r = track[2 * index + 1] + (track[2 * next + 1] - track[2 * index + 1]) * frac;
      out[2 * i] += l * g;
      out[2 * i + 1] += r * g;
      pos += kMusicStep;
      // Subtracting the length keeps the fraction: in a track of 1000 frames, 1000.25 becomes
      // 0.25.
      if (pos >= static_cast<double>(trackFrames)) pos -= static_cast<double>(trackFrames);
    }
    musicPosition_ = pos;
  }

  // The limiter: never above the ceiling, back to full gain smoothly.
  const float release = 1.0f - std::exp(-1.0f / (kLimiterRelease * kSampleRate));
  float peakIn = peakIn_.load(std::memory_order_relaxed);
  for (int i = 0; i < n; ++i) {
    float& l = out[2 * i];
    float& r = out[2 * i + 1];
    // One infinite or NaN sample would otherwise get into the limiter's gain and spoil the samples
    // after it.
    if (!std::isfinite(l)) l = 0.0f;
    if (!std::isfinite(r)) r = 0.0f;
    // Both channels share one gain, taken from the louder, so limiting does not shift the stereo
    // image.
    const float peak = std::max(std::abs(l), std::abs(r));
    peakIn = std::max(peakIn, peak);
    // The gain drops at once, on the very sample that is too loud: a peak of twice the ceiling
    // gives 0.5. The clamp below catches what rounding leaves over.
    if (peak * limiter_ > kCeiling) limiter_ = kCeiling / peak;
    l = std::clamp(l * limiter_, -kCeiling, kCeiling);
    r = std::clamp(r * limiter_, -kCeiling, kCeiling);
    // Closes a small share of the gap to 1 each frame: from 0.5 the gain is back at about 0.82
    // after 0.1 s.
    limiter_ += (1.0f - limiter_) * release;
  }
  peakIn_.store(peakIn, std::memory_order_relaxed);
}

}  // namespace platform
