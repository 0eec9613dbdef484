#pragma once
// Inside the physics facility only: Bullet's shapes for the registered colliders and bodies.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletProxies.h"

namespace platform {

class Collider;

/// Makes the Bullet shapes of the proxies that `PhysicsBodies` keeps: a collider's shape from
/// its geometry (box, sphere, capsule along its axis, a scaled triangle mesh read in place),
/// and a body's shape from its parts (the one part's own shape when it sits alone at the
/// body's origin, else a compound of the parts at their poses, kept as long as it still
/// fits). A replaced shape is retired, not freed: Bullet may still refer to it until the
/// build has changed Bullet's world, after which `ReleaseRetired` frees it.
class BulletShapes {
 public:
  /// The collider's shape as it is now: `p.geometry`, `p.isTrigger`, a new `p.shapeSerial`
  /// and `p.shape` (null for an empty or flat mesh: it collides with nothing); the shape it
  /// had is retired.
  void Build(ColliderProxy& p, const Collider& c);
  /// Sets the body's collision shape from `b.parts` (their `local` poses set): the single
  /// part's own shape, a compound (the one `b` holds when it still fits, else a new one, the
  /// old one retired), or, without parts, leaves the shape the body has. Sets
  /// `b.compoundParts`.
  void ShapeBody(BodyProxy& b);
  /// Frees the shapes retired since the last call; Bullet must no longer refer to them.
  void ReleaseRetired() { retired_.clear(); }

 private:
  void BuildMesh(ColliderProxy& p, const Collider& c);
  // The body's compound holds its parts as they are now: the same shapes at the same poses.
  static bool CompoundFits(const BodyProxy& b);

  std::uint64_t nextShapeSerial_ = 1;
  // Shapes replaced during a build, kept until Bullet no longer refers to them.
  std::vector<std::shared_ptr<const void>> retired_;
};

}  // namespace platform
