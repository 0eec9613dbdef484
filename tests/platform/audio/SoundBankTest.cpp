// The synthesised sounds: every effect and the music are there, audible, of their length,
// under full scale, without clicks, and the same at every start.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>

#include <gtest/gtest.h>

#include "platform/audio/SoundBank.h"

namespace platform {
namespace {

float Peak(std::span<const float> s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

// Sums the squares in double, because adding many small floats in single precision would lose
// digits over a long buffer. An empty span gives 0 instead of 0/0.
double Rms(std::span<const float> s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

struct EffectCase {
  Sound sound;
  double minSeconds;
  double maxSeconds;
};

class EveryEffect : public ::testing::TestWithParam<EffectCase> {};

// Plucks, pops and clicks are short; the fanfare and the falling figure are the longest.
INSTANTIATE_TEST_SUITE_P(Table, EveryEffect,
                         ::testing::Values(EffectCase{Sound::BlockBurst, 0.05, 0.25}, EffectCase{Sound::Cube, 0.1, 0.25},
                                           EffectCase{Sound::WrongColor, 0.1, 0.3}, EffectCase{Sound::Warning, 0.1, 0.3},
                                           EffectCase{Sound::Jump, 0.2, 0.5}, EffectCase{Sound::Bounce, 0.2, 0.5},
                                           EffectCase{Sound::Coin, 0.2, 0.5}, EffectCase{Sound::Bomb, 0.3, 0.8},
                                           EffectCase{Sound::Perfect, 0.3, 0.8}, EffectCase{Sound::FeverStart, 0.4, 1.0},
                                           EffectCase{Sound::LevelComplete, 0.6, 1.5},
                                           EffectCase{Sound::GameOver, 0.6, 1.5}, EffectCase{Sound::Button, 0.02, 0.08}),
                         [](const auto& info) { return std::string(SoundName(info.param.sound)); });

// The emptiness check is fatal because front() and back() further down need at least one sample;
// the other checks let the test go on.
TEST_P(EveryEffect, IsAudibleOfItsLengthUnderFullScaleAndEndsWithoutAClick) {
  const EffectCase c = GetParam();
  const EffectBuffer buffer = SoundBank::SynthesiseEffect(c.sound);
  EXPECT_GE(buffer.duration(), c.minSeconds);
  EXPECT_LE(buffer.duration(), c.maxSeconds);
  ASSERT_FALSE(buffer.samples.empty());
  const std::span<const float> all(buffer.samples);
  EXPECT_NEAR(Peak(all), SoundBank::kEffectPeak, 1e-4f) << "each effect is brought to the same peak, under full scale";
  EXPECT_GT(Rms(all), 0.02) << "audible, not a blip";
  // std::max keeps the old peak when compared with a NaN, so Peak can miss one; each sample is
  // checked here instead.
  for (float v : all) ASSERT_TRUE(std::isfinite(v));
  // The first and last samples are near zero, so starting and ending make no click.
  EXPECT_LT(std::abs(buffer.samples.front()), 0.05f);
  EXPECT_LT(std::abs(buffer.samples.back()), 0.01f);
  // The last 2 ms must be quiet too, since a small final sample could follow a loud one. At 0.02
  // s, the shortest length in the table, this window is a tenth of the sound.
  EXPECT_LT(Peak(all.last(static_cast<std::size_t>(SoundBank::kEffectRate * 0.002))), 0.05f);
}

TEST(SoundBank, TheCubePluckHasDecayedWithin150Milliseconds) {
  const EffectBuffer cube = SoundBank::SynthesiseEffect(Sound::Cube);
  // Index of the first sample 0.15 s in; the assertion after it keeps subspan inside the buffer
  // and makes sure there is a tail to measure.
  const auto from = static_cast<std::size_t>(0.15 * SoundBank::kEffectRate);
  ASSERT_LT(from, cube.samples.size());
  EXPECT_LT(Peak(std::span<const float>(cube.samples).subspan(from)), 0.1f * SoundBank::kEffectPeak);
}

TEST(SoundBank, MusicIsAThirtySecondStereoLoopAudibleThroughoutAndSeamless) {
  const MusicBuffer music = SoundBank::SynthesiseMusic();
  // Bars times four beats times 60 s, over beats per minute. The result is 30 s only while the
  // tempo is eight times the bar count, as with 15 bars at 120: 15 * 4 * 60 / 120 = 30.
  const double expected = SoundBank::kMusicBars * 4 * 60.0 / SoundBank::kMusicBeatsPerMinute;
  EXPECT_NEAR(expected, 30.0, 1e-9);
  EXPECT_NEAR(music.duration(), expected, 1.0 / SoundBank::kMusicRate);
  ASSERT_GT(music.frames(), 2u);

  std::vector<float> left(music.frames()), right(music.frames());
  for (std::size_t i = 0; i < music.frames(); ++i) {
    // Frames are interleaved, left at even indexes and right at odd ones. Dividing by 32768 maps
    // 16-bit values to -1..1, so 16384 becomes 0.5.
    left[i] = music.samples[2 * i] / 32768.0f;
    right[i] = music.samples[2 * i + 1] / 32768.0f;
  }
  EXPECT_NEAR(std::max(Peak(left), Peak(right)), SoundBank::kMusicPeak, 1e-3f);
  // No silent stretch: every half second has sound in it.
  const std::size_t half = SoundBank::kMusicRate / 2;
  // Windows do not overlap, and a tail shorter than half a second is left out. Only the left side
  // is measured.
  for (std::size_t at = 0; at + half <= left.size(); at += half)
    EXPECT_GT(Rms(std::span<const float>(left).subspan(at, half)), 0.01) << "at " << at / double(SoundBank::kMusicRate) << " s";
  // Stereo: the two sides differ.
  double difference = 0.0;
  for (std::size_t i = 0; i < left.size(); ++i) difference += std::abs(left[i] - right[i]);
  EXPECT_GT(difference / static_cast<double>(left.size()), 1e-3);
  // The loop's seam is no larger a step than the largest inside it.
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < left.size(); ++i) largestStep = std::max(largestStep, std::abs(left[i] - left[i - 1]));
  // When the loop wraps, the first sample follows the last, so that jump is judged like a step
  // between neighbours. The left side's largest step serves as the limit for the right side too.
  EXPECT_LE(std::abs(left.front() - left.back()), largestStep);
  EXPECT_LE(std::abs(right.front() - right.back()), largestStep + 1e-6f);
}

TEST(SoundBank, EverySynthesisMakesTheSameSounds) {
  const SoundBank a = SoundBank::Synthesise();
  const SoundBank b = SoundBank::Synthesise();
  for (int i = 0; i < kSoundCount; ++i) {
    const Sound sound = static_cast<Sound>(i);
    // Samples are compared exactly, so a generator seeded from the time, or state carried from one
    // sound to the next, would show up here.
    EXPECT_EQ(a.effect(sound).samples, SoundBank::SynthesiseEffect(sound).samples) << SoundName(sound);
    EXPECT_EQ(a.effect(sound).samples, b.effect(sound).samples) << SoundName(sound);
  }
  EXPECT_EQ(a.music().samples, b.music().samples);
}

TEST(SoundBank, AStopRaisedBeforehandMakesNothingAndLeavesTheBankIncomplete) {
  const std::atomic<bool> stop{true};
  // With the flag already up, the bank must hold zero bytes and report itself incomplete, which
  // lets a caller tell it from a finished one.
  const SoundBank bank = SoundBank::Synthesise(&stop);
  EXPECT_FALSE(bank.complete());
  EXPECT_EQ(bank.bytes(), 0u);
  EXPECT_TRUE(SoundBank::SynthesiseMusic(&stop).samples.empty());
}

TEST(SoundBank, AStopNeverRaisedMakesTheWholeBank) {
  const std::atomic<bool> stop{false};
  const SoundBank bank = SoundBank::Synthesise(&stop);
  EXPECT_TRUE(bank.complete());
  EXPECT_TRUE(SoundBank::Synthesise().complete());
  EXPECT_EQ(bank.music().samples, SoundBank::SynthesiseMusic().samples);
  for (int i = 0; i < kSoundCount; ++i)
    EXPECT_FALSE(bank.effect(static_cast<Sound>(i)).samples.empty()) << SoundName(static_cast<Sound>(i));
}

}  // namespace
}  // namespace platform
