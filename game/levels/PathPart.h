#pragma once
// One track part: its path, its start and end markers and its optional extras.

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class Camera;
class PathComponent;
}  // namespace platform

namespace game {

class JumpIcon;
class PackageGroup;

/// A track part of a level: a path the hero follows, markers at its start and end, and
/// optionally a container for a pixel package, a pipe, a jump icon and a follow camera that
/// takes over the view while the hero bounces on the part or takes its round jump pad.
class PathPart : public platform::Component {
 public:
  /// Name of the part's pixel-package family, used in the resource folder "Groups/G_<name>/<group>".
  std::string packageGroupName;
  /// The part's colour id (0 to `LEN_COLOR` - 1, an index into the run controller's
  /// `listColorMat`); set by the level, replaced at the first frame on pipe parts.
  int colorIdPart = 0;
  /// Follow-camera state: 0 idle, 1 bounce, 2 round jump approach, 3 round-jump follow.
  int eventID = 0;
  /// The part's track path.
  platform::Ref<platform::PathComponent> path;
  /// Marker at the start of the part.
  platform::Ref<platform::Transform> posStart;
  /// Marker at the end of the part; the next part starts at its world position.
  platform::Ref<platform::Transform> posEnd;
  /// The part's own camera, optional.
  platform::Ref<platform::Camera> followCamera;
  /// The pipe, optional; when present the part is a pipe part.
  platform::Ref<platform::GameObject> contPipe;
  /// Container for the pixel package, optional; without it the part has no package.
  platform::Ref<platform::GameObject> contGroup;
  /// A coin path template; kept for the designer, nothing creates it.
  platform::Ref<platform::GameObject> prefCoinPath;
  /// The part's jump pad icon, optional.
  platform::Ref<JumpIcon> jumpItem;
  /// The part runs sideways, so the follow camera stands to the side instead of behind.
  bool isHor = false;

  /// The group number (0 to 5).
  int GroupID() const { return _GroupID; }
  /// Stores the group number and, when `contGroup` is present, creates the part's package.
  void SetGroupID(int v);

  /// Creates the part's package from the run controller's first package template and fills
  /// it with one pixel group of `_packageName`.
  void createPixelItem(const std::string& _packageName);
  /// The number of pixel blocks in this part's package that stand on lanes of the colour
  /// the hero takes at the part's pad, `colorIdPart` (0 or more). A part without a package,
  /// or whose package found no group, counts 0.
  int correctCounter();

  /// First frame: prepares the follow camera and colours the jump icon.
  void Start() override;
  /// Each physics step: moves the follow camera by `eventID`.
  void FixedUpdate() override;

  static void Describe(platform::Fields<PathPart>& f);

 private:
  /// A part needs its path and its start and end markers.
  std::string CheckFields();

  platform::Vec3 posRound{0.0f, 0.0f, 0.0f};
  float distanceTravelled = 0.0f;
  platform::Vec3 offsetCam{0.0f, 0.0f, 0.0f};
  platform::Ref<PackageGroup> packageGroup;
  int _GroupID = 0;
};

}  // namespace game
