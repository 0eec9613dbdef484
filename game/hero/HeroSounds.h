#pragma once
// What the hero's run sounds like: cubes, pads, blocks, bombs and the warning.

#include <vector>

#include "platform/core/Component.h"

namespace game {

/// On the hero body, listed before its `Body` so that it hears every contact the body does
/// (the body uses pads up and destroys bombs, which ends their contacts). It only reads the
/// game: a contact is noted, and in the same frame's Update, once the body and the track have
/// acted on it, it plays what came of it.
/// - Cubes of the hero's colour (the run's score went up): a pluck, one pentatonic step
///   higher for each frame of a streak that brings cubes (so cubes taken one by one climb a
///   step each); several cubes in one frame (a block's burst) sound as one chord on that
///   step: two or three notes, two steps apart. Past `kTopStep` the streak ripples on
///   through the top octave (steps 1 to `kTopStep` again). The streak falls back to its first
///   note after a wrong cube or `kStreakGap` seconds without a cube.
/// - A cube of another colour (the body marked it hit): a low thud, at most one each
///   `kThudGap` seconds (a bomb's blast throws many at the hero).
/// - A jump pad used: a rising whoosh (a rotating pad a little higher, a rounding pad lower);
///   a bounce pad used: a boing.
/// - A block that burst at the hero: a pop; pops in quick succession (a row of blocks) step
///   through the scale and come at most one each `kPopGap` seconds. A bomb set off: a low
///   noise burst.
/// - The warning look shown: a soft pulse, and again every `kWarningPulse` seconds while it
///   stays (never sooner, also when it flickers off and on).
class HeroSounds final : public platform::Component {
 public:
  /// The highest step a streak's chord stands on (5: an octave above the first); its notes
  /// reach 4 steps higher.
  static constexpr int kTopStep = 5;
  /// Seconds without a cube of the hero's colour that end a streak.
  static constexpr float kStreakGap = 0.75f;
  /// Seconds between the warning's pulses.
  static constexpr float kWarningPulse = 0.5f;
  /// Shortest seconds between two thuds, and between two pops.
  static constexpr float kThudGap = 0.15f;
  static constexpr float kPopGap = 0.04f;

  /// The step of a streak's `n`-th frame with cubes (from 0): 0, 1, ..., `kTopStep`, then
  /// 1 to `kTopStep` over and over.
  static int StreakStep(int n);

  /// Notes the pads and cubes the hero touches.
  void OnCollisionEnter(const platform::Collision& collision) override;
  /// Notes the blocks and bombs the hero enters.
  void OnTriggerEnter(platform::Collider& other) override;
  /// Plays what the noted contacts and the counters came to this frame.
  void Update() override;

  static void Describe(platform::Fields<HeroSounds>& f);

 private:
  enum class Touch { JumpPad, RotatingJumpPad, BouncePad, RoundingPad, Cube, Block, Bomb };
  struct Noted {
    Touch touch;
    platform::Ref<platform::GameObject> object;
  };
  void Note(Touch touch, platform::GameObject& object);
  void PlayCubes(int gained);

  std::vector<Noted> noted_;
  bool counting_ = false;  // the score has been read once
  int score_ = 0;
  int streak_ = 0;
  float lastCube_ = 0.0f;
  float nextPulse_ = 0.0f;
  float nextThud_ = 0.0f;
  float nextPop_ = 0.0f;
  float lastPop_ = -1.0f;
  int popStep_ = 0;
};

}  // namespace game
