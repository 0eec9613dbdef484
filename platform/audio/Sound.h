#pragma once
// The game's sounds: the effects the sound bank synthesises, by id and by name, and the
// scale every tuned effect and the music share.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// One synthesised effect. The names (`SoundName`) are the enumerators' own.
enum class Sound : std::uint8_t {
  BlockBurst,     ///< a block of cubes breaks open: a bright pop
  Cube,           ///< a cube of the hero's colour joins the trail: a pluck (pitch climbs a streak)
  WrongColor,     ///< a cube of another colour: a low muted thud
  Warning,        ///< the hero is about to run out of trail: a soft pulse
  Jump,           ///< a jump pad: a rising whoosh
  Bounce,         ///< a landing: a springy boing
  Coin,           ///< a coin: a two-note chime
  Bomb,           ///< a bomb: a low noise burst
  Perfect,        ///< a perfect finish: a bright three-note sparkle
  FeverStart,     ///< fever begins: a rising sweep
  LevelComplete,  ///< a short major fanfare
  GameOver,       ///< a falling three-note figure
  Button,         ///< a button press: a click
};

/// Number of effects.
inline constexpr int kSoundCount = static_cast<int>(Sound::Button) + 1;

/// The effect's name: "BlockBurst", "Cube", ... (the enumerator's).
std::string_view SoundName(Sound sound);
/// The effect named `name` (exactly as `SoundName` writes it), or nothing.
std::optional<Sound> FindSound(std::string_view name);

/// The pitch ratio of step `step` of the game's major pentatonic scale above the tuned
/// note: 0 is 1, 1 a whole tone up, ..., 5 an octave (2), negative steps go down.
/// Steps outside -15..15 are held at the ends (three octaves either way at most).
float PentatonicPitch(int step);

}  // namespace platform
