// The audio facade: settings kept with or without a sink, what reaches the sink, the names
// and the scale.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "tests/support/RecordingAudioSink.h"

namespace platform {
namespace {

using testing::RecordingAudioSink;

// Tests the one process-wide Audio object through a RecordingAudioSink that notes what it is told.
// The facade keeps volumes, switches, pause and music state itself and passes on gains and
// requests already checked, so the tests compare its own answers with what the sink received.
// Because that object outlives each test, the fixture resets it before and after. The pitch scale
// at the end is a plain function and needs neither.
class AudioFacade : public ::testing::Test {
 protected:
  void SetUp() override { Audio::Get().Reset(); }
  void TearDown() override { Audio::Get().Reset(); }
};

TEST_F(AudioFacade, WithoutASinkRequestsAreDroppedAndSettingsKept) {
  Audio& audio = Audio::Get();
  audio.Play(Sound::Coin);
  audio.PlayMusic();
  audio.SetVolume(AudioBus::Music, 0.5f);
  audio.SetEnabled(AudioBus::Effects, false);
  audio.SetPaused(true);
  EXPECT_TRUE(audio.musicPlaying());
  EXPECT_FLOAT_EQ(audio.volume(AudioBus::Music), 0.5f);
  EXPECT_FALSE(audio.enabled(AudioBus::Effects));
  EXPECT_TRUE(audio.paused());

  // A sink installed later hears the state at once: the device opening after the settings.
  RecordingAudioSink sink;  // resets the facade first, so set again
  // Making the sink has already connected it, so it is taken off again; otherwise it would hear
  // each setting as it is made and not the whole state at SetSink.
  audio.SetSink(nullptr);
  audio.SetVolume(AudioBus::Music, 0.5f);
  audio.SetEnabled(AudioBus::Effects, false);
  audio.SetPaused(true);
  audio.PlayMusic();
  audio.SetMusicDucked(true);
  audio.SetSink(&sink);
  EXPECT_FLOAT_EQ(sink.musicGain, 0.25f) << "the gain is the volume squared";
  EXPECT_FLOAT_EQ(sink.effectsGain, 0.0f) << "a bus turned off gets no gain";
  EXPECT_TRUE(sink.paused);
  EXPECT_FLOAT_EQ(sink.duck, Audio::kDuckGain);
  // Exactly one entry: installing the sink reports the music that is already on, once.
  ASSERT_EQ(sink.music.size(), 1u);
  EXPECT_TRUE(sink.music[0]);
}

TEST_F(AudioFacade, VolumesAreClampedAndOffKeepsTheVolume) {
  RecordingAudioSink sink;
  Audio& audio = Audio::Get();
  struct Case {
    float set;
    float volume;
  };
  // The order matters: NaN is ignored, so its expected 1 is what the 7 before it left behind.
  // Infinity, unlike NaN, is clamped like any large number.
  for (const Case c : {Case{0.8f, 0.8f}, Case{-1.0f, 0.0f}, Case{7.0f, 1.0f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 1.0f} /* ignored */,
                       Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
    audio.SetVolume(AudioBus::Effects, c.set);
    EXPECT_FLOAT_EQ(audio.volume(AudioBus::Effects), c.volume) << c.set;
    EXPECT_FLOAT_EQ(sink.effectsGain, c.volume * c.volume) << c.set;
  }
  audio.SetVolume(AudioBus::Effects, 0.5f);
  // Off is kept apart from the volume: the gain drops to 0 while the volume stays 0.5, so turning
  // the bus on brings back 0.5 squared, 0.25.
  audio.SetEnabled(AudioBus::Effects, false);
  EXPECT_FLOAT_EQ(sink.effectsGain, 0.0f);
  EXPECT_FLOAT_EQ(audio.volume(AudioBus::Effects), 0.5f);
  audio.SetEnabled(AudioBus::Effects, true);
  EXPECT_FLOAT_EQ(sink.effectsGain, 0.25f);
  EXPECT_FLOAT_EQ(sink.musicGain, 1.0f) << "the other bus is untouched";
}

TEST_F(AudioFacade, PlayPassesCheckedValuesAndDropsWhatCannotSound) {
  RecordingAudioSink sink;
  Audio& audio = Audio::Get();
  audio.Play(Sound::Cube, 0.5f, 1.5f);
  audio.Play(Sound::Cube, 3.0f, 100.0f);   // clamped
  // A NaN pitch falls back to 1 and still plays, whereas the NaN gain below drops the request.
  audio.Play(Sound::Cube, 1.0f, std::numeric_limits<float>::quiet_NaN());
  audio.Play(Sound::Coin, 0.0f);           // silent: dropped
  audio.Play(Sound::Coin, std::numeric_limits<float>::quiet_NaN());
  audio.Play(static_cast<Sound>(200));     // no such effect
  // An assertion that stops the test, as the lines after it index the first three entries.
  ASSERT_EQ(sink.played.size(), 3u);
  EXPECT_FLOAT_EQ(sink.played[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(sink.played[0].pitch, 1.5f);
  EXPECT_FLOAT_EQ(sink.played[1].gain, 1.0f);
  EXPECT_FLOAT_EQ(sink.played[1].pitch, 4.0f);
  EXPECT_FLOAT_EQ(sink.played[2].pitch, 1.0f);

  audio.SetEnabled(AudioBus::Effects, false);
  audio.Play(Sound::Coin);
  EXPECT_EQ(sink.played.size(), 3u) << "effects off: nothing starts, so nothing sounds when turned on again";
}

// Walks the enum by number, so its values must run from 0 to kSoundCount - 1 without gaps, each
// with a name that leads back to it. Names are matched with their case, so "coin" is refused with
// a log line and nothing reaches the sink.
TEST_F(AudioFacade, PlayByNameFindsEveryEffectAndRefusesOthers) {
  RecordingAudioSink sink;
  for (int i = 0; i < kSoundCount; ++i) {
    const Sound sound = static_cast<Sound>(i);
    EXPECT_EQ(FindSound(SoundName(sound)), sound);
    EXPECT_TRUE(Audio::Get().Play(SoundName(sound)));
  }
  EXPECT_EQ(static_cast<int>(sink.played.size()), kSoundCount);
  LogCapture log;
  EXPECT_FALSE(Audio::Get().Play("coin"));
  EXPECT_TRUE(log.Contains("Audio: there is no sound \"coin\""));
  EXPECT_EQ(static_cast<int>(sink.played.size()), kSoundCount);
}

TEST_F(AudioFacade, MusicAndPauseReachTheSinkOnlyOnChange) {
  RecordingAudioSink sink;
  Audio& audio = Audio::Get();
  audio.PlayMusic();
  audio.PlayMusic();
  audio.StopMusic();
  audio.StopMusic();
  // Four calls give two entries, since repeating the current state is not passed on.
  EXPECT_EQ(sink.music, (std::vector<bool>{true, false}));
  audio.SetPaused(true);
  EXPECT_TRUE(sink.paused);
  audio.SetPaused(false);
  EXPECT_FALSE(sink.paused);
  audio.SetMusicDucked(true);
  EXPECT_FLOAT_EQ(sink.duck, Audio::kDuckGain);
  audio.SetMusicDucked(false);
  EXPECT_FLOAT_EQ(sink.duck, 1.0f);
}

// Five steps make an octave, at 0, 2, 4, 7 and 9 semitones. Step 7 is one octave and two steps, 12
// + 4 = 16. Negative steps round down to the octave below, so -1 is -12 + 9 = -3 and -6 is -24 + 9
// = -15. Beyond three octaves either way the result stays at 36 or -36.
TEST(PentatonicPitch, StepsFollowTheMajorPentatonicScale) {
  struct Case {
    int step;
    int semitones;
  };
  for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 4}, Case{3, 7}, Case{4, 9}, Case{5, 12}, Case{7, 16},
                       Case{-1, -3}, Case{-5, -12}, Case{-6, -15}, Case{15, 36}, Case{99, 36}, Case{-99, -36}}) {
    EXPECT_NEAR(PentatonicPitch(c.step), std::exp2(c.semitones / 12.0f), 1e-5f) << c.step;
  }
}

}  // namespace
}  // namespace platform
