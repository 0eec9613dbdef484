// Cost of the sound: synthesising the bank at start-up (effects and music apart), its size,
// and the audio callback's work for one buffer of 512 frames in a busy moment (every voice
// taken, the music on).

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"

namespace {

using namespace platform;

void BM_SynthesiseEffects(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kSoundCount; ++i) benchmark::DoNotOptimize(SoundBank::SynthesiseEffect(static_cast<Sound>(i)));
  }
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SoundBank::SynthesiseMusic());
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond);

void BM_SynthesiseBank(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const SoundBank bank = SoundBank::Synthesise();
    bytes = bank.bytes();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bank_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SynthesiseBank)->Unit(benchmark::kMillisecond);

void BM_RenderBusyBuffer(benchmark::State& state) {
  static const SoundBank bank = SoundBank::Synthesise();
  Mixer mixer(bank);
  mixer.SetMusic(true);
  std::vector<float> out(512 * Mixer::kChannels);
  int round = 0;
  for (auto _ : state) {
    // Keep every voice busy: long effects at distinct pitches, topped up as they end.
    if (mixer.activeVoices() < Mixer::kVoices)
      for (int i = mixer.activeVoices(); i < Mixer::kVoices; ++i)
        mixer.Play(Sound::LevelComplete, 0.5f, 0.5f + 0.001f * static_cast<float>(++round % 1000));
    mixer.Render(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = mixer.activeVoices();
}
BENCHMARK(BM_RenderBusyBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
