/*
 * Keeps a body's settings and passes velocities, forces and moves on to its Bullet body. `proxy_`
 * decides the path: while it is set, calls act on the Bullet body or leave a move in the proxy;
 * while it is null, settings and velocities stay in the fields, moves go straight to the transform
 * and forces are dropped. Changed settings go through `ConfigureBody`, whereas a change of kind,
 * or fields set as a whole, asks for `RebuildBody`. `OnEnable` registers the body, `OnDisable`
 * takes it out and `OnDestroy` releases what the world kept for it.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Text.h"
#include "platform/physics/BulletProxies.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {
bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The world-space inertia tensor (the inverse of Bullet's inverse, axis by axis).
btMatrix3x3 InertiaWorld(const btRigidBody& body) {
  const btVector3& inverse = body.getInvInertiaDiagLocal();
  // An axis with inverse inertia 0 cannot be turned, so it stays 0 instead of dividing by zero; an
  // inverse of 4 becomes 0.25.
  const btVector3 diagonal(inverse.x() != 0 ? 1 / inverse.x() : 0, inverse.y() != 0 ? 1 / inverse.y() : 0,
                           inverse.z() != 0 ? 1 / inverse.z() : 0);
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  // Rotation times diagonal times transposed rotation: a world vector is turned into the body's
  // axes, scaled per axis and turned back.
  return basis.scaled(diagonal) * basis.transpose();
}
}  // namespace

void Rigidbody::Refuse(const std::string& what) const { LogWarning("Rigidbody on \"" + gameObject()->name() + "\": " + what); }

void Rigidbody::SetMass(float value) {
  if (SetChecked(*this, "mass", mass_, value)) SettingsChanged();
}

void Rigidbody::SetDrag(float value) {
  if (SetChecked(*this, "drag", drag_, value)) SettingsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
  if (SetChecked(*this, "angularDrag", angularDrag_, value)) SettingsChanged();
}

// The kind affects how the body sits in Bullet's world, so a real change needs a rebuild, and
// setting the same value again must not cause one.
void Rigidbody::SetIsKinematic(bool value) {
  if (value == isKinematic_) return;
  isKinematic_ = value;
  if (proxy_) proxy_->world->RebuildBody(*this);
}

void Rigidbody::SetUseGravity(bool value) {
  if (value == useGravity_) return;
  useGravity_ = value;
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  // Drops bits outside the six axis flags. With `FreezeAll` as 126, a value of 131 (128 + 2 + 1)
  // becomes 2.
  constraints_ = value & RigidbodyConstraints::FreezeAll;
  SettingsChanged();
}

void Rigidbody::SettingsChanged() {
  if (proxy_) proxy_->world->ConfigureBody(*this);
}

// Runs after the described fields were written directly, without the setters' checks. Bad values
// are therefore replaced rather than refused. The finite test is needed beside the comparison
// because NaN compares false with everything and would pass `mass_ <= 0`.
void Rigidbody::AfterFieldsSet() {
  if (!std::isfinite(mass_) || mass_ <= 0.0f) {
    Refuse("the mass must be above 0 (got " + FormatFloat(mass_) + "); using 1");
    mass_ = 1.0f;
  }
  if (!std::isfinite(drag_) || drag_ < 0.0f) {
    Refuse("the drag must be 0 or more (got " + FormatFloat(drag_) + "); using 0");
    drag_ = 0.0f;
  }
  if (!std::isfinite(angularDrag_) || angularDrag_ < 0.0f) {
    Refuse("the angular drag must be 0 or more (got " + FormatFloat(angularDrag_) + "); using 0.05");
    angularDrag_ = 0.05f;
  }
  constraints_ = constraints_ & RigidbodyConstraints::FreezeAll;
  // A full rebuild rather than `ConfigureBody`, since `isKinematic_` may be among the fields just
  // set.
  if (proxy_) proxy_->world->RebuildBody(*this);
}

Vec3 Rigidbody::velocity() const { return proxy_ ? FromBullet(proxy_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vec3& value) {
  if (!IsFinite(value)) {
    Refuse("the velocity must be finite");
    return;
  }
  // Multiplied axis by axis: with a factor of (1, 0, 1), a velocity of (3, 5, 2) becomes (3, 0,
  // 2).
  const Vec3 masked = value * FromBullet(LinearFactor(constraints_));
  if (!proxy_) {
    velocity_ = masked;
    return;
  }
  if (isKinematic_) return;  // a kinematic body's velocity comes from its moves
  proxy_->body->setLinearVelocity(ToBullet(masked));
  // Bullet does not move a sleeping body, so without waking it the new velocity would have no
  // effect.
  proxy_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return proxy_ ? FromBullet(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& value) {
  if (!IsFinite(value)) {
    Refuse("the angular velocity must be finite");
    return;
  }
  const Vec3 masked = value * FromBullet(AngularFactor(constraints_));
  if (!proxy_) {
    angularVelocity_ = masked;
    return;
  }
  if (isKinematic_) return;
  proxy_->body->setAngularVelocity(ToBullet(masked));
  proxy_->body->activate(true);
}

// While registered, this is the pose in Bullet. A target given to `MovePosition` does not show
// here until it has been carried out.
Vec3 Rigidbody::position() const {
  return proxy_ ? FromBullet(proxy_->body->getWorldTransform().getOrigin()) : transform()->position();
}

Quat Rigidbody::rotation() const {
  return proxy_ ? FromBullet(proxy_->body->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // Unlike a velocity, a force on an unregistered body is not stored for later; it is lost without
  // a warning.
  if (!proxy_ || isKinematic_) return;
  if (!IsFinite(force)) {
    Refuse("AddForce needs a finite vector");
    return;
  }
  btRigidBody& body = *proxy_->body;
  body.activate(true);
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division by it: an acceleration of 3 on a mass of 2
    // applies a force of 6 and yields 3 again.
    case ForceMode::Acceleration: body.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
      // Writing the velocity bypasses the factor that Bullet applies to forces and impulses, so
      // frozen axes must be masked here.
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!proxy_ || isKinematic_) return;
  if (!IsFinite(torque)) {
    Refuse("AddTorque needs a finite vector");
    return;
  }
  proxy_->world->ApplyChanges();  // the inertia comes from the colliders as built
  // Fetched only after the build, so the reference names the body as the build left it.
  btRigidBody& body = *proxy_->body;
  body.activate(true);
  const btVector3 t = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    // The torque that yields this angular acceleration whatever the inertia, the counterpart of
    // multiplying by mass in `AddForce`.
    case ForceMode::Acceleration: body.applyTorque(InertiaWorld(body) * t); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
      break;
  }
}

// Pushes the body's centre away from the explosion, weaker with distance. With force 100, radius
// 10 and distance 4 the falloff is 0.6 and the push 60. A negative radius counts as its absolute
// value, and a radius of 0 means full strength at any distance.
void Rigidbody::AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!proxy_ || isKinematic_) return;
  if (!std::isfinite(explosionForce) || !IsFinite(explosionPosition) || !std::isfinite(explosionRadius) ||
      !std::isfinite(upwardsModifier)) {
    Refuse("AddExplosionForce needs finite values");
    return;
  }
  const Vec3 centre = position();
  const float distance = glm::length(centre - explosionPosition);
  const float radius = std::fabs(explosionRadius);
  if (radius > 0.0f && distance > radius) return;
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // The modifier lowers the origin for the direction only; the falloff keeps the true distance. A
  // centre at (3, 0, 0), an explosion at the world origin and a modifier of 4 give (3, 4, 0),
  // normalised to (0.6, 0.8, 0).
  Vec3 direction = centre - (explosionPosition - Vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(direction);
  // When both points coincide there is no direction to normalise, so the push goes straight up.
  direction = length > 1e-6f ? direction / length : Vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
  if (!proxy_ || isKinematic_) return;
  proxy_->world->ApplyChanges();  // a build wakes what it builds
  btRigidBody& body = *proxy_->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  // Forces gathered since the last step would otherwise still be waiting when the body wakes.
  body.clearForces();
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (proxy_ && !isKinematic_) proxy_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return proxy_ && !isKinematic_ && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!IsFinite(position)) {
    Refuse("MovePosition needs a finite position");
    return;
  }
  if (!proxy_) {
    transform()->SetPosition(position);
    return;
  }
  // Only records the target, which acts from the next step. A second call before then replaces the
  // first.
  proxy_->hasMovePosition = true;
  proxy_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  // A quaternion of almost zero length has no direction to normalise. Other lengths are accepted
  // and scaled to 1 below.
  if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
      !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f) {
    Refuse("MoveRotation needs a finite, non-zero rotation");
    return;
  }
  if (!proxy_) {
    transform()->SetRotation(glm::normalize(rotation));
    return;
  }
  proxy_->hasMoveRotation = true;
  proxy_->moveRotation = glm::normalize(rotation);
}

void Rigidbody::OnEnable() {
  // Without an engine the body stays unregistered. `Of` creates the world if needed, while
  // `OnDisable` and `OnDestroy` only look it up, so teardown never adds one.
  if (Engine* engine = gameObject()->scene()->engine()) PhysicsWorld::Of(*engine).AddBody(*this);
}

void Rigidbody::OnDestroy() {
  if (Engine* engine = gameObject()->scene()->engine())
    if (PhysicsWorld* world = engine->GetSystem<PhysicsWorld>()) world->ForgetBody(*this);
}

void Rigidbody::OnDisable() {
  if (!proxy_) return;
  // A body that comes back (a pooled object re-activated) starts still.
  velocity_ = Vec3(0.0f);
  angularVelocity_ = Vec3(0.0f);
  if (Engine* engine = gameObject()->scene()->engine())
    if (PhysicsWorld* world = engine->GetSystem<PhysicsWorld>()) world->RemoveBody(*this);
  // Cleared even when no engine or world was found, so later calls fall back to the fields and the
  // transform.
  proxy_ = nullptr;
}

// The flag values are single bits and their sums: 14 is 2 + 4 + 8, 112 is 16 + 32 + 64, and 126 is
// both together.
void Rigidbody::Describe(Fields<Rigidbody>& f) {
  f.Field("mass", &Rigidbody::mass_).Above(0)
      .Field("drag", &Rigidbody::drag_).Min(0)
      .Field("angularDrag", &Rigidbody::angularDrag_).Min(0)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Flags("constraints", &Rigidbody::constraints_,
            {{"None", 0},
             {"FreezePositionX", 2},
             {"FreezePositionY", 4},
             {"FreezePositionZ", 8},
             {"FreezeRotationX", 16},
             {"FreezeRotationY", 32},
             {"FreezeRotationZ", 64},
             {"FreezePosition", 14},
             {"FreezeRotation", 112},
             {"FreezeAll", 126}})
      .Apply(&Rigidbody::AfterFieldsSet);
}

}  // namespace platform
