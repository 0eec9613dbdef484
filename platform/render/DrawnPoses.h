#pragma once
// Where the renderer draws what moves in fixed steps: between the poses of the last step.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Engine.h"
#include "platform/math/Types.h"

namespace platform {

/// A transform's local values.
struct LocalPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};

  friend bool operator==(const LocalPose&, const LocalPose&) = default;
};

/// The render side's cache of step poses. Logic, physics, contacts and summaries see every
/// transform where the last fixed step left it; the screen shows a transform that the last
/// step moved blended from the pose it had when that step began to the pose the step left,
/// by the fraction of a step the frame's time has gone past it (`FrameClock::stepFraction`).
/// Motion of 50 steps a second then advances evenly at 60 frames a second (drawn up to one
/// step, 0.02 s, late). The rules:
/// - Only transforms whose local pose changed inside the last fixed step are blended, each
///   from the two poses of that step; everything else is drawn as it is.
/// - Position, rotation and scale are blended each on its own, and only while it still holds
///   what the step left: one set after the step (in Update, by a placement) is drawn as set.
/// - A step that moved a transform farther than `maxStepDistance`, turned it more than
///   `maxStepAngle` or gave it another parent is a placement (a reset, a wrap, a reload):
///   it is drawn where it is, not smeared.
/// - Everything under a blended transform is drawn relative to its drawn pose, children
///   moved every frame (legs, a camera, decorations) included.
/// It never writes to a transform; it only keeps copies of local values.
class DrawnPoses final : public StepPoseWatcher {
 public:
  /// Largest distance a transform travels in one step and is still blended, units of its
  /// parent's frame (above 0): 250 world units a second at 50 steps a second.
  static constexpr float kMaxStepDistance = 5.0f;
  /// Largest turn in one step that is still blended, degrees (a turn of half a circle or
  /// more has no one way to go).
  static constexpr float kMaxStepAngle = 120.0f;

  /// Watches `engine`'s fixed steps from now on (it becomes the engine's step pose watcher)
  /// until destroyed.
  explicit DrawnPoses(Engine& engine);
  ~DrawnPoses() override;
  DrawnPoses(const DrawnPoses&) = delete;
  DrawnPoses& operator=(const DrawnPoses&) = delete;

  /// Off: every transform is drawn where it is (the step poses are still followed, so
  /// switching back on blends from the next step).
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  /// Keeps the pose `transform` had before the step first changed it.
  void OnStepPoseChanging(Transform& transform) override;
  /// After each fixed step: what the step moved becomes what is blended (the poses worked
  /// out before are forgotten).
  void OnStepEnd();
  /// Works out the drawn poses of everything from the scene as it stands (the frame's steps
  /// and updates done), for a frame about to be drawn; cheap when nothing is blended. Frames
  /// that are not drawn (headless) never need it: `Position` and `Rotation` work out one
  /// transform on their own meanwhile.
  void Prepare();

  /// Forgets the drawn poses worked out last (the frame's start does, before anything is
  /// destroyed or built), so nothing is drawn from poses of objects that are gone.
  void Clear() {
    local_.clear();
    world_.clear();
    prepared_ = false;
  }

  /// The drawn local-to-world matrix of `transform` as of the last `Prepare`: its own matrix
  /// when nothing at or above it is blended (or nothing was prepared since the frame began).
  const glm::mat4& WorldMatrix(const Transform& transform) const;
  /// The drawn world position and rotation (scale taken out) of `transform`: from the last
  /// `Prepare` of this frame, else worked out for it alone from the scene as it stands (the
  /// same values `Prepare` would give).
  Vec3 Position(const Transform& transform) const;
  Quat Rotation(const Transform& transform) const;

  /// Transforms the last step moved that are drawn blended (placements left out).
  std::size_t blendedCount() const;
  /// Transforms drawn elsewhere than their own pose after the last `Prepare`, the blended
  /// ones and everything under them.
  std::size_t drawnCount() const { return world_.size(); }

 private:
  struct Moving {
    Ref<Transform> transform;
    Ref<Transform> parent;
    bool hasParent = false;
    LocalPose start;
  };
  struct Blend {
    Ref<Transform> transform;
    Ref<Transform> parent;
    bool hasParent = false;
    LocalPose from;
    LocalPose to;
    bool placed = false;
  };

  static LocalPose PoseOf(const Transform& transform);
  // The step's blend fraction, 0 to 1.
  float Fraction() const;
  // Whether `b` draws its transform elsewhere than its own local pose at fraction `t`, and
  // where (`drawn`).
  static bool BlendedLocal(const Blend& b, float t, LocalPose& drawn);
  void DrawSubtree(const Transform& node, const glm::mat4& parentWorld);
  // `transform`'s drawn matrix worked out for it alone; false when it is drawn as it is.
  bool WorldMatrixAlone(const Transform& transform, glm::mat4& world) const;

  Engine& engine_;
  bool enabled_ = true;
  // What the step under way has moved so far, with the pose each had before.
  std::vector<Moving> moving_;
  std::unordered_map<const Transform*, std::size_t> movingIndex_;
  // What the last finished step moved.
  std::vector<Blend> blends_;
  // This frame: the blended local poses, and the drawn world matrix of each transform at or
  // under a blended one.
  std::unordered_map<const Transform*, LocalPose> local_;
  std::unordered_map<const Transform*, glm::mat4> world_;
  // `local_` and `world_` hold this frame's poses (`Prepare` ran since the last step or
  // frame start).
  bool prepared_ = false;
};

}  // namespace platform
