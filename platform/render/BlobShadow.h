#pragma once
// A soft dark disc on the ground under a moving object: the contact cue that stands in for
// shadow maps.

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace platform {

/// Lays its own object flat on the first solid surface below `target` (a physics ray cast
/// straight down from the target's origin, triggers ignored, at most `maxDistance` world
/// units), once a frame in its Update: at the hit point lifted `lift` along the surface's
/// normal, its up turned to that normal, and its scale shrinking from the designer's scale at
/// height 0 to half of it at `fadeHeight` and above. Its children (the disc meshes, for
/// example a few stacked see-through discs for a soft edge) are shown while a surface is found
/// and hidden while none is. A ray that starts inside the target's own collider does not hit
/// it. Where the ray finds nothing and a `floor` is set, the disc lies on the floor's own
/// x-z plane (its local y = 0) under the target instead, hidden while the target is below
/// that plane. Without a target it does nothing. In data:
/// `{"type": "BlobShadow", "target": "#Hero", "floor": "#", "maxDistance": 30, "lift": 0.05, "fadeHeight": 10}`.
class BlobShadow final : public Component {
 public:
  /// What casts the shadow.
  Ref<Transform> target;
  /// Optional: the frame whose x-z plane is the ground where no collider is found (a
  /// carrier moving along a road, whose local y = 0 is the road surface).
  Ref<Transform> floor;
  /// How far below the target a surface is looked for, world units (> 0).
  float maxDistance = 30.0f;
  /// Height of the disc above the surface, world units (>= 0), so it never fights the road.
  float lift = 0.05f;
  /// Height of the target above the surface at which the disc is half its size, world units (> 0).
  float fadeHeight = 10.0f;

  /// True when the last Update found a surface (the disc shows).
  bool grounded() const { return grounded_; }

  /// Takes the designer's scale as the size at height 0.
  void Awake() override;
  /// Places the disc under the target.
  void Update() override;

  static void Describe(Fields<BlobShadow>& fields);

 private:
  void ShowDisc(bool show);

  Vec3 fullScale_{1.0f};
  bool grounded_ = false;
  bool shown_ = true;
};

}  // namespace platform
