// The mixer: what it renders for the requests posted, the voice pool, merging of repeats,
// the limiter on a burst, bus gains, ducking, pause, the music loop, and no allocation on the
// audio thread.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/Mixer.h"

// Counts the allocations of the thread that asks, while it asks: the render must make none.
namespace {
thread_local bool g_counting = false;
thread_local int g_allocations = 0;
}  // namespace

// The replacements pair malloc with free, which GCC cannot tell from a mismatch once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace platform {
namespace {

// The bank is made once for every test here: it is only read.
const SoundBank& Bank() {
  static const SoundBank bank = SoundBank::Synthesise();
  return bank;
}

struct Rendered {
  std::vector<float> frames;  // interleaved stereo
  float Peak() const {
    float p = 0.0f;
    for (float v : frames) p = std::max(p, std::abs(v));
    return p;
  }
  double Rms() const {
    double sum = 0.0;
    for (float v : frames) sum += static_cast<double>(v) * v;
    return frames.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(frames.size()));
  }
};

// Renders `seconds` in callbacks of 512 frames, as the device asks for them.
Rendered Mix(Mixer& mixer, double seconds) {
  Rendered out;
  const auto total = static_cast<int>(seconds * Mixer::kSampleRate);
  out.frames.resize(static_cast<std::size_t>(total) * Mixer::kChannels);
  for (int done = 0; done < total; done += 512)
    mixer.Render(out.frames.data() + static_cast<std::ptrdiff_t>(done) * Mixer::kChannels, std::min(512, total - done));
  return out;
}

TEST(Mixer, OneEffectComesOutAsSynthesisedOnBothSides) {
  Mixer mixer(Bank());
  mixer.Play(Sound::Coin, 1.0f, 1.0f);
  const Rendered out = Mix(mixer, 0.5);
  const std::vector<float>& coin = Bank().effect(Sound::Coin).samples;
  ASSERT_LT(coin.size() * 2, out.frames.size());
  for (std::size_t i = 0; i + 1 < coin.size(); ++i) {
    ASSERT_FLOAT_EQ(out.frames[2 * i], coin[i]) << i;
    ASSERT_FLOAT_EQ(out.frames[2 * i + 1], coin[i]) << i;
  }
  EXPECT_EQ(mixer.activeVoices(), 0) << "the voice is free once the effect has played";
  EXPECT_EQ(out.frames.back(), 0.0f);
}

TEST(Mixer, PitchChangesTheRateAndGainTheLevel) {
  struct Case {
    float gain;
    float pitch;
  };
  const std::size_t length = Bank().effect(Sound::Cube).samples.size();
  for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{1.0f, 2.0f}, Case{0.25f, 0.5f}}) {
    Mixer mixer(Bank());
    mixer.Play(Sound::Cube, c.gain, c.pitch);
    const Rendered out = Mix(mixer, 1.0);
    std::size_t lastSounding = 0;
    for (std::size_t i = 0; i < out.frames.size() / 2; ++i)
      if (out.frames[2 * i] != 0.0f) lastSounding = i;
    EXPECT_NEAR(static_cast<double>(lastSounding), static_cast<double>(length) / c.pitch, 2.0 / c.pitch + 2.0)
        << c.pitch;
    EXPECT_NEAR(out.Peak(), SoundBank::kEffectPeak * c.gain, 0.03f * c.gain) << c.gain << " " << c.pitch;
  }
}

TEST(Mixer, ABurstOf200CubesNeverPassesTheCeiling) {
  // Every cube of a big block at once: the streak's pitches, and odd pitches that merge
  // with nothing, at full gain.
  for (const bool distinct : {false, true}) {
    Mixer mixer(Bank());
    for (int i = 0; i < 200; ++i) {
      const float pitch = distinct ? 0.5f + 0.01f * static_cast<float>(i) : PentatonicPitch(i % 11);
      mixer.Play(Sound::Cube, 1.0f, pitch);
    }
    mixer.Play(Sound::BlockBurst, 1.0f, 1.0f);
    mixer.SetMusic(true);
    const Rendered out = Mix(mixer, 0.5);
    EXPECT_GT(mixer.peakBeforeLimiter(), 1.0f) << "the sum alone would clip";
    EXPECT_LE(out.Peak(), Mixer::kCeiling) << distinct;
    EXPECT_GT(out.Peak(), 0.5f * Mixer::kCeiling) << "still loud";
    EXPECT_EQ(mixer.droppedCommands(), 0u);
  }
}

TEST(Mixer, RepeatsWithinAFewMillisecondsMergeInsteadOfStacking) {
  struct Case {
    const char* what;
    double gapSeconds;
    float secondPitch;
    int voices;
    float peak;  // of the first 20 ms after the second start, relative to one effect
  };
  for (const Case c : {Case{"same frame, same pitch", 0.0, 1.0f, 1, 1.0f},
                       Case{"10 ms apart", 0.01, 1.0f, 1, 1.0f},
                       Case{"well apart", 0.1, 1.0f, 2, -1.0f},
                       Case{"another pitch", 0.0, PentatonicPitch(2), 2, -1.0f}}) {
    Mixer mixer(Bank());
    for (int i = 0; i < 8; ++i) mixer.Play(Sound::Cube, 0.5f, 1.0f);  // merged into one
    if (c.gapSeconds > 0.0) Mix(mixer, c.gapSeconds);
    mixer.Play(Sound::Cube, 0.5f, c.secondPitch);
    const Rendered after = Mix(mixer, 0.02);
    EXPECT_EQ(mixer.activeVoices(), c.voices) << c.what;
    if (c.peak > 0.0f) {
      EXPECT_LE(after.Peak(), c.peak * SoundBank::kEffectPeak + 1e-4f) << c.what;
    }
  }
  Mixer mixer(Bank());
  for (int i = 0; i < 50; ++i) mixer.Play(Sound::Coin, 0.4f, 1.0f);
  Mix(mixer, 0.01);
  EXPECT_EQ(mixer.activeVoices(), 1);
  EXPECT_EQ(mixer.mergedPlays(), 49u);
}

TEST(Mixer, AFullPoolGivesTheNewEffectTheQuietestVoice) {
  Mixer mixer(Bank());
  // Loud voices of about a second, then one quiet voice that would last almost five.
  for (int i = 1; i < Mixer::kVoices; ++i) mixer.Play(Sound::LevelComplete, 1.0f, 1.0f + 0.01f * static_cast<float>(i));
  mixer.Play(Sound::LevelComplete, 0.05f, 0.25f);
  Mix(mixer, 0.01);
  EXPECT_EQ(mixer.activeVoices(), Mixer::kVoices);
  mixer.Play(Sound::Bomb, 1.0f, 1.0f);
  Mix(mixer, 0.01);
  EXPECT_EQ(mixer.activeVoices(), Mixer::kVoices);
  // Had a loud fanfare been taken, the quiet one would still play once the others ended.
  Mix(mixer, 1.3);
  EXPECT_EQ(mixer.activeVoices(), 0) << "the bomb took the quiet voice";
}

TEST(Mixer, BusGainsSilenceTheirBusOnly) {
  Mixer mixer(Bank());
  mixer.SetMusic(true);
  mixer.SetBusGain(AudioBus::Music, 0.0f);
  mixer.Play(Sound::Bomb, 1.0f, 1.0f);
  Mix(mixer, 0.1);
  EXPECT_GT(Mix(mixer, 0.2).Rms(), 0.01) << "effects sound";
  Mix(mixer, 1.0);  // the bomb is over
  EXPECT_EQ(Mix(mixer, 0.2).Peak(), 0.0f) << "music off";
  mixer.SetBusGain(AudioBus::Music, 1.0f);
  mixer.SetBusGain(AudioBus::Effects, 0.0f);
  mixer.Play(Sound::Bomb, 1.0f, 1.0f);
  Mix(mixer, 0.2);
  const double musicOnly = Mix(mixer, 0.5).Rms();
  EXPECT_GT(musicOnly, 0.01);
  Mixer reference(Bank());
  reference.SetMusic(true);
  Mix(reference, 1.5);
  EXPECT_NEAR(Mix(reference, 0.5).Rms(), musicOnly, 0.05 * musicOnly) << "the bomb is not heard";
}

TEST(Mixer, DuckingLowersTheMusicSmoothly) {
  Mixer plain(Bank()), ducked(Bank());
  plain.SetMusic(true);
  ducked.SetMusic(true);
  ducked.SetMusicDuck(0.6f);
  Mix(plain, 2.0);
  Rendered d = Mix(ducked, 2.0);
  EXPECT_NEAR(Mix(ducked, 1.0).Rms() / Mix(plain, 1.0).Rms(), 0.6, 0.01);
  // The change is gradual: no two neighbouring frames jump more than the music itself does.
  float largest = 0.0f;
  for (std::size_t i = 2; i < d.frames.size(); i += 2) largest = std::max(largest, std::abs(d.frames[i] - d.frames[i - 2]));
  EXPECT_LT(largest, 0.05f);
}

TEST(Mixer, MusicLoopsAndFadesOutWhenStopped) {
  Mixer mixer(Bank());
  mixer.SetMusic(true);
  Mix(mixer, Bank().music().duration() + 0.5);
  EXPECT_GT(Mix(mixer, 0.5).Rms(), 0.01) << "still playing after the loop's end";
  mixer.SetMusic(false);
  const Rendered fading = Mix(mixer, 0.05);
  EXPECT_GT(fading.Rms(), 0.0) << "fades rather than cuts";
  Mix(mixer, 3.0);
  EXPECT_FALSE(mixer.musicSounding());
  EXPECT_EQ(Mix(mixer, 0.1).Peak(), 0.0f);
}

TEST(Mixer, PauseHoldsWhatPlaysAndStillPlaysNewEffects) {
  Mixer mixer(Bank());
  mixer.SetMusic(true);
  mixer.Play(Sound::LevelComplete, 1.0f, 1.0f);
  Mix(mixer, 0.3);
  mixer.SetPaused(true);
  Mix(mixer, 0.1);
  EXPECT_EQ(Mix(mixer, 2.0).Peak(), 0.0f) << "paused: silent";
  EXPECT_EQ(mixer.activeVoices(), 1) << "the fanfare waits";
  mixer.Play(Sound::Button, 1.0f, 1.0f);
  EXPECT_GT(Mix(mixer, 0.05).Peak(), 0.1f) << "a button of the pause screen is heard";
  mixer.SetPaused(false);
  EXPECT_GT(Mix(mixer, 0.3).Rms(), 0.01) << "the fanfare and the music go on";
  Mix(mixer, 1.0);
  EXPECT_EQ(mixer.activeVoices(), 0) << "and the fanfare ends as it would have";
  EXPECT_TRUE(mixer.musicSounding());
}

TEST(Mixer, AFullQueueDropsAndCountsWhatDoesNotFit) {
  Mixer mixer(Bank());
  for (std::size_t i = 0; i < Mixer::kQueueSize + 10; ++i) mixer.Play(Sound::Button, 1.0f, 1.0f);
  EXPECT_EQ(mixer.droppedCommands(), 11u);
  Mix(mixer, 0.01);
  EXPECT_EQ(mixer.activeVoices(), 1);
  mixer.Play(Sound::Coin, 1.0f, 1.0f);
  EXPECT_EQ(mixer.droppedCommands(), 11u) << "drained: room again";
}

TEST(Mixer, RenderingAllocatesNothing) {
  Mixer mixer(Bank());
  std::vector<float> out(1024 * Mixer::kChannels);
  mixer.SetMusic(true);
  for (int i = 0; i < 300; ++i) mixer.Play(static_cast<Sound>(i % kSoundCount), 1.0f, 0.5f + 0.005f * static_cast<float>(i));
  mixer.SetPaused(true);
  mixer.SetPaused(false);
  mixer.SetMusicDuck(0.5f);
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 100; ++i) mixer.Render(out.data(), 1024);
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  // The counter counts: a vector made while counting is seen.
  g_counting = true;
  auto probe = std::make_unique<int>(1);
  g_counting = false;
  EXPECT_EQ(g_allocations, 1);
}

}  // namespace
}  // namespace platform
