#pragma once
// Inside the physics facility only: the contact events of one physics world, found by
// comparing the pairs that touch after each step with those of the step before.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collision.h"

namespace platform {

class Engine;

/// Collects the touching pairs after a step, keeps them for the next comparison and calls
/// the enter hooks of the pairs that are new (see `PhysicsWorld` for the contract).
class PhysicsContacts {
 public:
  PhysicsContacts(Engine& engine, btCollisionDispatcher& dispatcher);
  PhysicsContacts(const PhysicsContacts&) = delete;
  PhysicsContacts& operator=(const PhysicsContacts&) = delete;

  /// Reads Bullet's contact manifolds after a step: the pairs touching now, and an enter
  /// event for each that did not touch after the previous step.
  void Collect();
  /// Calls the hooks of the events found by the last `Collect`, in pair order, checking both
  /// colliders before every call. Returns the number of events.
  int Dispatch();
  /// Pairs touching after the last step.
  int touchingPairs() const { return static_cast<int>(touching_.size()); }

 private:
  struct Touch {
    std::uint64_t key;
    std::uint32_t order;
    ColliderProxy* low;  // the side with the lower registration number
    ColliderProxy* high;
    const btPersistentManifold* manifold;
  };

  struct Enter {
    Ref<Collider> low;
    Ref<Collider> high;
    bool trigger = false;
    std::vector<ContactPoint> contactsForLow;  // normals towards the low side
    Vec3 velocityLow{0.0f};
    Vec3 velocityHigh{0.0f};
  };

  Enter MakeEnter(const Touch& touch) const;
  Collider* Usable(const Ref<Collider>& ref) const;
  void Dispatch(const Enter& e) const;

  Engine& engine_;
  btCollisionDispatcher& dispatcher_;
  std::vector<Touch> touches_;
  std::vector<std::uint64_t> touching_;  // sorted pair keys touching after the last step
  std::vector<std::uint64_t> current_;
  std::vector<Enter> enters_;
  std::vector<Enter> spare_;  // the room of the last step's events, for the next step's
};

}  // namespace platform
