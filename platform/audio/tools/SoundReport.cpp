// tintrail_sound_report: reads what SDL's disk audio driver recorded of a run (raw 32-bit
// float stereo at 48 kHz: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE) and says whether it
// is audible and under full scale, second by second; `--wav OUT` also writes it as a WAV
// file to listen to.
//
//   tintrail_sound_report FILE [--wav OUT]
//
// Exit code 0 when the recording has sound and no sample reaches full scale, 1 otherwise,
// 2 for a bad command line or a file that cannot be read.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;

double Db(double amplitude) { return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0; }

template <class T>
void Put(std::ofstream& out, T value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

bool WriteWav(const std::string& path, const std::vector<float>& samples) {
  std::ofstream out(path, std::ios::binary);
  const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
  out.write("RIFF", 4);
  Put<std::uint32_t>(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put<std::uint32_t>(out, 16);
  Put<std::uint16_t>(out, 3);  // IEEE float
  Put<std::uint16_t>(out, kChannels);
  Put<std::uint32_t>(out, kRate);
  Put<std::uint32_t>(out, kRate * kChannels * sizeof(float));
  Put<std::uint16_t>(out, kChannels * sizeof(float));
  Put<std::uint16_t>(out, 32);
  out.write("data", 4);
  Put<std::uint32_t>(out, bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, wav;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--wav" && i + 1 < argc) wav = argv[++i];
    else if (input.empty() && arg.rfind("--", 0) != 0) input = arg;
    else {
      std::fprintf(stderr, "usage: tintrail_sound_report FILE [--wav OUT]\n");
      return 2;
    }
  }
  if (input.empty()) {
    std::fprintf(stderr, "usage: tintrail_sound_report FILE [--wav OUT]\n");
    return 2;
  }
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tintrail_sound_report: cannot read %s\n", input.c_str());
    return 2;
  }
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(raw.size() / sizeof(float));
  std::copy_n(raw.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
  const std::size_t frames = samples.size() / kChannels;

  double sum = 0.0;
  float peak = 0.0f;
  // The mixer's limiter holds the sum at 0.89: samples there are moments it was working.
  std::size_t full = 0, nonFinite = 0, limited = 0;
  for (float s : samples) {
    if (!std::isfinite(s)) {
      ++nonFinite;
      continue;
    }
    peak = std::max(peak, std::abs(s));
    sum += static_cast<double>(s) * s;
    if (std::abs(s) >= 1.0f) ++full;
    if (std::abs(s) >= 0.885f) ++limited;
  }
  const double rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
  std::printf("%s: %.2f s, peak %.4f (%.1f dBFS), RMS %.1f dBFS, %zu samples at full scale, %zu not numbers, "
              "%zu at the limiter's ceiling\n",
              input.c_str(), static_cast<double>(frames) / kRate, peak, Db(peak), Db(rms), full, nonFinite, limited);
  std::printf("second  RMS dBFS  peak\n");
  int silentSeconds = 0;
  for (std::size_t from = 0; from < frames; from += kRate) {
    const std::size_t to = std::min(frames, from + kRate);
    double s2 = 0.0;
    float p = 0.0f;
    for (std::size_t i = from * kChannels; i < to * kChannels; ++i) {
      if (!std::isfinite(samples[i])) continue;
      s2 += static_cast<double>(samples[i]) * samples[i];
      p = std::max(p, std::abs(samples[i]));
    }
    const double r = std::sqrt(s2 / static_cast<double>((to - from) * kChannels));
    if (p < 1e-4f) ++silentSeconds;
    std::printf("%6zu  %8.1f  %.3f\n", from / kRate, Db(r), p);
  }
  if (!wav.empty() && !WriteWav(wav, samples)) {
    std::fprintf(stderr, "tintrail_sound_report: cannot write %s\n", wav.c_str());
    return 2;
  }
  const bool audible = peak > 0.01f && rms > 1e-3;
  std::printf("%s\n", !audible ? "SILENT" : full > 0 || nonFinite > 0 ? "CLIPS" : "OK: audible, under full scale");
  return audible && full == 0 && nonFinite == 0 ? 0 : 1;
}
