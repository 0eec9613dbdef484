#pragma once
// The carrier that takes the hero along the level's paths.

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class PathComponent;
}

namespace game {

class Body;

/// On the carrier. Once per physics step it advances along the level's chain of vertex paths
/// at the run controller's `speedRun` and takes the position and rotation of the path at the
/// distance reached; the hero body, its direct child, only moves sideways and up and down.
/// After the last path it glides to `posFinish` at a decaying speed.
class Follow final : public platform::Component {
 public:
  /// Motion state: 0 idle, 1 following, 2 finish approach.
  int eventID = 0;
  /// The hero body, the carrier's child.
  platform::Ref<Body> body;
  /// World position of the level's exit point (world units); the finish approach ends here.
  platform::Vec3 posFinish{0.0f, 0.0f, 0.0f};
  /// Kept for the designer; the carrier does not read it.
  platform::Ref<platform::GameObject> objCameraPos;
  /// Container under which the run controller places the jump particle effects.
  platform::Ref<platform::GameObject> contPS;
  /// The level's paths in running order.
  std::vector<platform::Ref<platform::PathComponent>> listPaths;
  /// Total distance run in this level across all paths (world units, 0 or more).
  float walkTravelled = 0.0f;
  /// Speed of the finish approach (world units per second).
  float speedDown = 0.0f;

  /// Index of the current path in `listPaths`; equals the count after the last path.
  int indexPaths() const { return _indexPaths; }
  /// Stores the index; past the last path it stops following and asks the run controller to
  /// finish the level, otherwise it selects that path and starts at its beginning.
  void SetIndexPaths(int v);
  /// The summed vertex-path length of every entry of `listPaths` (world units).
  float getPathDistance() const;

  /// Each physics step: in `Play` the distances grow by `speedRun` x step time; once the
  /// pointer has been held the carrier takes the path's pose at the distance reached and
  /// leaves a path 2 world units before its end. In state 2 (whatever the game state) it
  /// glides to `posFinish`, slowing by 0.3 a step to 5 world units per second, and asks the
  /// run controller to celebrate on arrival (within 0.01).
  void FixedUpdate() override;

  static void Describe(platform::Fields<Follow>& f);

 private:
  /// The following step: the pose on the current path and the switch to the next one.
  void FollowPath();
  /// The finish approach of one step of `dt` seconds.
  void Approach(float dt);

  float rotateSpeed = 10.0f;
  platform::Vec3 posTarget{0.0f, 0.0f, 0.0f};
  platform::Vec3 posLook{0.0f, 0.0f, 0.0f};
  platform::Vec3 posNext{0.0f, 0.0f, 0.0f};
  platform::Ref<platform::PathComponent> pathCreater;
  float distanceTravelled = 0.0f;
  int _indexPaths = 0;
};

}  // namespace game
