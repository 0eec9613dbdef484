#pragma once
// The player that `--autoplay` puts at the pointer.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/PointerInput.h"
#include "platform/math/Types.h"

namespace platform {
class Button;
class Engine;
class GameObject;
}  // namespace platform

namespace game {
class ItemPixels;
}  // namespace game

namespace tintrail {

/// Plays through the pointer as a player does: taps the button a screen shows (play, next,
/// replay) and the close button of a house ad in front of it, presses on the HUD to start the run and holds on, and drags sideways toward the
/// lanes of the hero's colour while steering clear of the others. It reads the scene's public
/// state (the hero's colour and place, the pads and pixel blocks ahead) and never changes a
/// game object: everything it does goes through the pointer events it returns. Deterministic.
class AutoplayBot : public platform::PointerSource {
 public:
  explicit AutoplayBot(platform::Engine& engine) : engine_(engine) {}

  void Poll(int frame, std::vector<platform::PointerEvent>& out) override;

  /// World units the hero moves per screen width of drag (the game's drag scale).
  static constexpr float kUnitsPerScreen = 27.0f;
  /// How far ahead of the hero the bot looks for blocks, world units along the track.
  static constexpr float kLookAhead = 30.0f;
  /// The hero's reach either side of its centre when it meets a block, world units.
  static constexpr float kHeroReach = 2.3f;

  /// The steering value (the hero's local x, or its place along the pipe's curve in pipe
  /// mode) the bot wants now, or the current one when nothing ahead matters. Public for tests.
  float DesiredSteer() const;

 private:
  enum class Phase { Idle, Tapping, Holding };

  // What the bot looks at, found again every kRescanFrames frames: searching every object of
  // the scene each frame cost more than the game itself. Between searches an entry that was
  // destroyed reads as empty, and one switched off is skipped where it is used.
  struct Sight {
    int frame = -1;
    std::vector<platform::Ref<platform::Button>> buttons;
    std::vector<platform::Ref<platform::GameObject>> pads;
    std::vector<platform::Ref<game::ItemPixels>> blocks;
  };
  static constexpr int kRescanFrames = 10;
  const Sight& Look() const;

  platform::Button* VisibleButton() const;
  void Steer(std::vector<platform::PointerEvent>& out, int frame);

  platform::Engine& engine_;
  mutable Sight sight_;
  Phase phase_ = Phase::Idle;
  platform::Vec2 position_{0.0f};
  int releaseAt_ = 0;
  int nextAt_ = 30;
  int holdSince_ = 0;
};

}  // namespace tintrail
