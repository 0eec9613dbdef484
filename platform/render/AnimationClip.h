#pragma once
// The data of an Animator's states: keyframes, activation keys and named events.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace platform {

/// One keyframe. Each of position, rotation, scale and color is keyed only when given (in
/// data: only the keys written, `{"time": 0.5, "scale": [1.3, 1.3, 1.3]}`); values between
/// keys of one channel are interpolated linearly (rotations spherically), and hold before
/// the first and after the last key. Position, rotation (Euler degrees in data) and scale
/// are local; color goes to the target's `Colorable` (a mesh renderer's material, a UI
/// graphic).
struct AnimationKey {
  static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

  /// Seconds into the clip (0..3600).
  float time = 0.0f;
  /// The object keyed: "" the Animator's own object, else a descendant path ("Label").
  std::string path;
  Vec3 position{kUnset};
  Quat rotation{kUnset, kUnset, kUnset, kUnset};
  Vec3 scale{kUnset};
  Rgba color{kUnset, kUnset, kUnset, kUnset};

  bool hasPosition() const { return !std::isnan(position.x); }
  bool hasRotation() const { return !std::isnan(rotation.w); }
  bool hasScale() const { return !std::isnan(scale.x); }
  bool hasColor() const { return !std::isnan(color.r); }

  static void Describe(Fields<AnimationKey>& fields);
};

/// Sets an object's active flag from `time` on (held until the next such key).
struct AnimationActiveKey {
  float time = 0.0f;     ///< seconds into the clip (0..3600)
  std::string path;      ///< "" the Animator's own object, else a descendant path
  bool active = true;

  static void Describe(Fields<AnimationActiveKey>& fields);
};

/// Calls the named action (`TypeInfo` action, e.g. "HidePerfect") of every component on the
/// Animator's object that has one, once, when the clip time reaches `time`.
struct AnimationEvent {
  float time = 0.0f;  ///< seconds into the clip (0..3600)
  std::string action;

  static void Describe(Fields<AnimationEvent>& fields);
};

/// A named state of an Animator: one clip.
struct AnimatorState {
  std::string name;
  /// Seconds of one pass (above 0, at most 3600).
  float length = 1.0f;
  /// Start over after `length`; otherwise hold the last pose.
  bool loop = false;
  /// Playback rate (0..100; 1 normal).
  float speed = 1.0f;
  std::vector<AnimationKey> keys;
  std::vector<AnimationActiveKey> activeKeys;
  std::vector<AnimationEvent> events;

  static void Describe(Fields<AnimatorState>& fields);
};

}  // namespace platform
