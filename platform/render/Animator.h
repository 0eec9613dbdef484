#pragma once
// Named states playing keyframes on an object and its descendants.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/render/AnimationClip.h"

namespace platform {

class GameObject;

/// Which clock an Animator follows.
enum class AnimatorUpdateMode {
  Normal,         ///< scaled time: stands still while the game is paused
  UnscaledTime,   ///< real time: UI animations that run during a pause
};

/// Plays one state at a time, advancing in its Update. In data:
/// `{"type": "Animator", "defaultState": "", "states": [{"name": "Perfect", "length": 1.0,
///   "loop": false, "keys": [{"time": 0, "scale": [1, 1, 1]}, {"time": 0.5, "scale": [1.3, 1.3, 1.3]}],
///   "activeKeys": [{"time": 0, "path": "Label", "active": true}],
///   "events": [{"time": 1.0, "action": "HidePerfect"}]}]}`.
///
/// `Play` applies the pose at time 0 at once; each Update then advances the clip, fires the
/// events whose time it passed (each once per pass, also when one frame jumps over several;
/// events at time 0 fire in the first Update), and applies the pose. A non-looping state
/// stops at `length`, holding its last pose, and leaves the objects alone from then on.
/// Becoming active plays `defaultState` from the start, when one is named.
class Animator final : public Component {
 public:
  std::vector<AnimatorState> states;
  /// The state played when the component becomes active ("" none).
  std::string defaultState;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  /// Multiplier of every state's speed (0..100).
  float speed = 1.0f;

  /// Restarts state `stateName` from time 0 (also when it is the current one). An unknown
  /// name is logged and changes nothing.
  void Play(const std::string& stateName);
  /// Stops advancing; the pose stays as it is.
  void Stop();
  /// True while a state advances (a non-looping one until it reaches its length).
  bool isPlaying() const { return playing_; }
  /// Name of the state played last ("" none).
  const std::string& currentStateName() const { return current_; }
  /// True when the state played last is `stateName`.
  bool IsInState(const std::string& stateName) const { return current_ == stateName; }
  /// Seconds into the current pass of the state.
  float stateTime() const { return static_cast<float>(time_); }
  /// The state named `stateName`, or null.
  const AnimatorState* FindState(const std::string& stateName) const;
  /// Advances by `seconds` (before the state's speed): what Update does with the frame time.
  void Advance(float seconds);

  void OnEnable() override;
  void Update() override;

  static void Describe(Fields<Animator>& fields);

 private:
  struct Track {
    enum class Channel { Position, Rotation, Scale, Color, Active } channel;
    Ref<GameObject> target;
    std::vector<float> times;
    std::vector<Vec4> values;  // xyz, quaternion (x, y, z, w), rgba, or active in x
  };

  void Compile(const AnimatorState& state);
  void ApplyPose(double t);
  // Fires the events in (from, to], or [from, to] when `includeStart`; false when an event
  // restarted or stopped the animator (the caller stops at once).
  bool FireEvents(const AnimatorState& state, double from, double to, bool includeStart);
  GameObject* Resolve(const std::string& path);

  std::string current_;
  std::vector<Track> tracks_;
  double time_ = 0.0;
  bool playing_ = false;
  bool freshPass_ = false;
  std::uint64_t playSerial_ = 0;
};

}  // namespace platform
