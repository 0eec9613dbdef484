#include "platform/audio/Sound.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {
constexpr std::array<std::string_view, kSoundCount> kNames = {
    "BlockBurst", "Cube", "WrongColor", "Warning", "Jump", "Bounce", "Coin",
    "Bomb", "Perfect", "FeverStart", "LevelComplete", "GameOver", "Button",
};
// Semitones of the major pentatonic scale within an octave.
constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};
constexpr int kMaxStep = 15;
}  // namespace

std::string_view SoundName(Sound sound) {
  const auto index = static_cast<std::size_t>(sound);
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<Sound> FindSound(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Sound>(i);
  return std::nullopt;
}

float PentatonicPitch(int step) {
  step = std::clamp(step, -kMaxStep, kMaxStep);
  // Floor division, so that step -1 is the scale's top note an octave down.
  const int octave = step >= 0 ? step / 5 : -((-step + 4) / 5);
  const int degree = step - octave * 5;
  const int semitones = octave * 12 + kPentatonic[static_cast<std::size_t>(degree)];
  return std::exp2(static_cast<float>(semitones) / 12.0f);
}

}  // namespace platform
