/*
 * Ties a collider component to the physics world and works out its world-space box. OnEnable
 * registers the collider and OnDisable takes it out; in between, a new trigger flag, center or set
 * of loaded fields reaches the world through ShapeChanged. A non-null proxy_ marks a registered
 * collider. The box comes from the geometry and the transform alone, so it needs no proxy.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletProxies.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {
// Only enabling passes create as true; the other callers must not bring a world into being just to
// leave it. The result can be null, so callers test it.
PhysicsWorld* WorldOf(const Component& component, bool create) {
  Engine* engine = component.gameObject()->scene()->engine();
  if (!engine) return nullptr;
  return create ? &PhysicsWorld::Of(*engine) : engine->GetSystem<PhysicsWorld>();
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void Collider::SetIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& value) {
  if (!IsFinite(value)) {
    Refuse("Collider", "the center must be finite");
    return;
  }
  center_ = value;
  ShapeChanged();
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = WorldOf(*this, true)) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (!proxy_) return;
  if (PhysicsWorld* world = WorldOf(*this, false)) world->RemoveCollider(*this);
  proxy_ = nullptr;
}

void Collider::OnDestroy() {
  // No test of proxy_ here: OnDisable has cleared it for a switched-off collider, while the world
  // may still keep a proxy for it.
  if (PhysicsWorld* world = WorldOf(*this, false)) world->ForgetCollider(*this);
}

void Collider::ShapeChanged() {
  if (!proxy_) return;
  if (PhysicsWorld* world = WorldOf(*this, false)) world->RebuildCollider(*this);
}

void Collider::AfterFieldsSet() {
  // The fields were written directly, so the previous center is already lost and zero takes its
  // place; SetCenter can simply keep the old value.
  if (!IsFinite(center_)) {
    Refuse("Collider", "the center must be finite; using (0, 0, 0)");
    center_ = Vec3(0.0f);
  }
  ShapeChanged();
}

void Collider::Refuse(const char* typeName, const std::string& what) const {
  LogWarning(std::string(typeName) + " on \"" + gameObject()->name() + "\": " + what);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Until the next build a changed collider answers as the build will decide.
  if (proxy_ && !proxy_->dirty) return proxy_->body ? proxy_->body->rigidbody.Get() : nullptr;
  return PhysicsWorld::FindBodyFor(*this);
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  const ColliderGeometry g = Geometry(t->lossyScale());
  const Vec3 centre = t->TransformPoint(center_);
  const glm::mat3 axes = glm::mat3_cast(t->rotation());
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      Vec3 extents(0.0f);
      // Each rotated axis adds its absolute reach: half extents (1, 1, 1) turned 45 degrees about
      // y reach about 0.707 + 0.707 = 1.414 along x.
      for (int i = 0; i < 3; ++i) extents += glm::abs(axes[i]) * g.halfExtents[i];
      return {centre, extents};
    }
    case ColliderGeometry::Kind::Sphere:
      return {centre, Vec3(g.radius)};
    case ColliderGeometry::Kind::Capsule: {
      // Half the distance between the cap centres: height 2 and radius 0.5 give 0.5, so the box
      // reaches 0.5 + 0.5 = 1 along an unrotated capsule's axis.
      const float halfSegment = std::max(0.0f, g.height * 0.5f - g.radius);
      return {centre, glm::abs(axes[g.direction]) * halfSegment + Vec3(g.radius)};
    }
    case ColliderGeometry::Kind::Mesh: {
      if (g.meshMin == g.meshMax) return {t->TransformPoint(g.meshMin + center_), Vec3(0.0f)};
      Vec3 lo(std::numeric_limits<float>::max());
      Vec3 hi(-std::numeric_limits<float>::max());
      // The three bits of corner pick min or max per axis: 5 (binary 101) takes max x, min y, max
      // z. All eight are needed, as rotation can make any of them the extreme.
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local((corner & 1) ? g.meshMax.x : g.meshMin.x, (corner & 2) ? g.meshMax.y : g.meshMin.y,
                         (corner & 4) ? g.meshMax.z : g.meshMin.z);
        const Vec3 world = t->TransformPoint(local + center_);
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
      }
      return Bounds::FromMinMax(lo, hi);
    }
  }
  return {centre, Vec3(0.0f)};
}

}  // namespace platform
