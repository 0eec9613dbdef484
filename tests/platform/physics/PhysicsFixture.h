#pragma once
// A headless engine with a physics world, functions that build bodies and colliders, and a
// component that writes down every contact it is told about.

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace platform::testing {

/// Every contact call of every recorder, as "<receiver> <trigger|collision> <other>".
inline std::vector<std::string>& ContactLog() {
  static std::vector<std::string> log;
  return log;
}

/// Notes each contact call on its object and runs an optional reaction.
class ContactRecorder : public Component {
 public:
  std::function<void(ContactRecorder&, Collider&)> onTrigger;
  std::function<void(ContactRecorder&, const Collision&)> onCollision;
  std::vector<Collision> collisions;
  int triggers = 0;
  std::vector<int> steps;  // fixed step count at each call

  void OnTriggerEnter(Collider& other) override {
    ++triggers;
    Note("trigger", other.name());
    if (onTrigger) onTrigger(*this, other);
  }
  void OnCollisionEnter(const Collision& collision) override {
    collisions.push_back(collision);
    Note("collision", collision.gameObject ? collision.gameObject->name() : std::string("?"));
    if (onCollision) onCollision(*this, collision);
  }

 private:
  void Note(const char* kind, const std::string& other) {
    steps.push_back(Engine::Current()->clock().fixedStepCount);
    ContactLog().push_back(name() + " " + kind + " " + other);
  }
};

/// Moves its object by `velocity` (world units per second) in every FixedUpdate, through the
/// transform.
class TransformMover : public Component {
 public:
  Vec3 velocity{0.0f};
  void FixedUpdate() override { transform()->SetPosition(transform()->position() + velocity * Time::deltaTime()); }
};

/// How an object made by `Make` takes part in physics.
enum class Motion { Static, Dynamic, Kinematic };

class PhysicsFixture : public EngineFixture {
 protected:
  static constexpr double kStep = 0.02;

  PhysicsFixture() {
    ContactLog().clear();
    RegisterPhysics(engine().registry());
    PhysicsWorld::Of(engine());
  }

  PhysicsWorld& world() { return PhysicsWorld::Of(engine()); }
  /// Runs `count` frames of exactly one fixed step each.
  void Step(int count = 1) { RunFrames(count, kStep); }

  /// An object at `position` with a recorder, a collider made by `add` and, unless static, a
  /// rigidbody (without gravity for kinematic ones).
  template <class C>
  GameObject* Make(const std::string& name, const Vec3& position, Motion motion, bool trigger,
                   const std::function<void(C&)>& shape = nullptr) {
    GameObject* object = Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<ContactRecorder>();
    C* collider = object->AddComponent<C>();
    collider->SetIsTrigger(trigger);
    if (shape) shape(*collider);
    if (motion != Motion::Static) object->AddComponent<Rigidbody>()->SetIsKinematic(motion == Motion::Kinematic);
    return object;
  }
  GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size, Motion motion = Motion::Static,
                  bool trigger = false) {
    return Make<BoxCollider>(name, position, motion, trigger, [&](BoxCollider& b) { b.SetSize(size); });
  }
  GameObject* Ball(const std::string& name, const Vec3& position, float radius, Motion motion = Motion::Static,
                   bool trigger = false) {
    return Make<SphereCollider>(name, position, motion, trigger, [&](SphereCollider& s) { s.SetRadius(radius); });
  }
  /// A static ground whose top face is at y = 0.
  GameObject* Ground() { return Box("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f)); }

  static ContactRecorder& Recorder(GameObject* object) { return *object->GetComponent<ContactRecorder>(); }
  static Rigidbody& Body(GameObject* object) { return *object->GetComponent<Rigidbody>(); }
};

}  // namespace platform::testing
