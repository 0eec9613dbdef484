/*
 * Turns Bullet's contact manifolds into enter events. After a step, Collect lists the touching
 * pairs under sorted keys and walks them against the sorted keys of its previous run; a pair
 * missing there gets an event holding its own copy of the contact data. Dispatch then takes the
 * gathered events and calls the hooks on both sides, looking the colliders up again before each
 * call because a hook may disable or destroy them. The keys left by one Collect are the baseline
 * for the next, so it has to run after each step for "new" to mean new since that step.
 */
#include "platform/physics/PhysicsContacts.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// The lower id fills the upper 32 bits, so sorted keys run by lower id, then by higher: ids 2 and
// 5 give 0x0000000200000005. Callers must pass the smaller id first, or one pair would have two
// keys.
std::uint64_t PairKey(std::uint32_t low, std::uint32_t high) {
  return (static_cast<std::uint64_t>(low) << 32) | high;
}

// A mesh collider never belongs to a body, but must not meet the body it sits on.
bool MeshOnBody(const ColliderProxy& mesh, const ColliderProxy& other) {
  if (!mesh.isMesh || !other.body) return false;
  const Collider* m = mesh.collider.Get();
  const Rigidbody* rb = other.body->rigidbody.Get();
  return m && rb && m->transform()->IsChildOf(rb->transform());
}

// A collider without a body counts as standing still.
Vec3 VelocityOf(const ColliderProxy& p) {
  if (!p.body) return Vec3(0.0f);
  const Rigidbody* rb = p.body->rigidbody.Get();
  // A kinematic body's velocity is derived during the step; a dynamic one's is taken before.
  return FromBullet(rb && rb->isKinematic() ? p.body->body->getLinearVelocity() : p.body->velocityBefore);
}

}  // namespace

PhysicsContacts::PhysicsContacts(Engine& engine, btCollisionDispatcher& dispatcher)
    : engine_(engine), dispatcher_(dispatcher) {}

void PhysicsContacts::Collect() {
  touches_.clear();
  std::uint32_t order = 0;
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    // Bullet keeps a manifold while two bounding boxes overlap, so one without points means near,
    // not touching.
    if (count == 0) continue;
    // Zero matches no real pair: the higher of two different ids is at least 1.
    std::uint64_t lastKey = 0;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& point = m->getContactPoint(j);
      // The point's index picks the child of a compound, so one manifold can hold points of
      // several collider pairs.
      ColliderProxy* a = ColliderOf(m->getBody0(), point.m_index0);
      ColliderProxy* b = ColliderOf(m->getBody1(), point.m_index1);
      if (!a || !b || a == b || (a->body && a->body == b->body)) continue;
      // Bullet also keeps points with a small gap between the surfaces. A trigger needs real
      // contact, while solid pairs keep such points and don't flicker between touching and apart.
      if ((a->isTrigger || b->isTrigger) && point.getDistance() > 0.0f) continue;
      if (MeshOnBody(*a, *b) || MeshOnBody(*b, *a)) continue;
      const bool aLow = a->id < b->id;
      const std::uint64_t key = aLow ? PairKey(a->id, b->id) : PairKey(b->id, a->id);
      // Drops only runs of the same pair; a pair that returns after another one is caught by the
      // walk over the sorted list below.
      if (key == lastKey) continue;
      lastKey = key;
      touches_.push_back({key, order++, aLow ? a : b, aLow ? b : a, m});
    }
  }
  // Equal keys stay in the order they were found, so the first manifold found for a pair is the
  // one its event is made from.
  std::sort(touches_.begin(), touches_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

  current_.clear();
  std::size_t previous = 0;
  // Both lists are sorted, so one forward pass is enough. With 3 and 7 touching before and 3, 5, 7
  // now, only 5 makes an event.
  for (const Touch& touch : touches_) {
    if (!current_.empty() && current_.back() == touch.key) continue;
    current_.push_back(touch.key);
    while (previous < touching_.size() && touching_[previous] < touch.key) ++previous;
    if (previous < touching_.size() && touching_[previous] == touch.key) continue;
    enters_.push_back(MakeEnter(touch));
  }
  touching_.swap(current_);
}

// Copies the points out of the manifold now, as Bullet may change or free it before the hooks run.
PhysicsContacts::Enter PhysicsContacts::MakeEnter(const Touch& touch) const {
  Enter e;
  e.low = touch.low->collider;
  e.high = touch.high->collider;
  e.trigger = touch.low->isTrigger || touch.high->isTrigger;
  e.velocityLow = VelocityOf(*touch.low);
  e.velocityHigh = VelocityOf(*touch.high);
  // A trigger's event carries no contact points.
  if (e.trigger) return e;
  const btPersistentManifold& m = *touch.manifold;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& point = m.getContactPoint(j);
    ColliderProxy* a = ColliderOf(m.getBody0(), point.m_index0);
    ColliderProxy* b = ColliderOf(m.getBody1(), point.m_index1);
    // Skips points of other children sharing the manifold; the pair may lie in it either way
    // round.
    const bool samePair = (a == touch.low && b == touch.high) || (a == touch.high && b == touch.low);
    if (!samePair) continue;
    ContactPoint contact;
    contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body 1 towards body 0.
    const Vec3 normal = FromBullet(point.m_normalWorldOnB);
    // Stored normals point towards the low side, so they are turned when the low side is body 1.
    contact.normal = (a == touch.low) ? normal : -normal;
    contact.separation = point.getDistance();
    e.contactsForLow.push_back(contact);
  }
  return e;
}

int PhysicsContacts::Dispatch() {
  // Hooks may add colliders and run queries (which build them); the list found by this step
  // is set aside so nothing they do reaches it.
  std::vector<Enter> enters = std::move(enters_);
  enters_ = std::move(spare_);
  enters_.clear();
  for (const Enter& e : enters) Dispatch(e);
  // Counts every event, including those whose hooks are skipped because a collider is gone.
  const int count = static_cast<int>(enters.size());
  // The lists keep their room from step to step: a step with many new contacts (a burst of
  // cubes landing) allocates once, not at every step after a quiet one.
  enters.clear();
  spare_ = std::move(enters);
  return count;
}

Collider* PhysicsContacts::Usable(const Ref<Collider>& ref) const {
  Collider* c = ref.Get();
  if (!c || !PhysicsWorld::ProxyOf(*c) || !c->isActiveAndEnabled() || engine_.IsDestroyRequested(*c)) return nullptr;
  return c;
}

// The low side is told first. If its hooks make either collider unusable, the high side hears
// nothing.
void PhysicsContacts::Dispatch(const Enter& e) const {
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider>& selfRef = side == 0 ? e.low : e.high;
    const Ref<Collider>& otherRef = side == 0 ? e.high : e.low;
    Collider* self = Usable(selfRef);
    Collider* other = Usable(otherRef);
    if (!self || !other) return;

    Collision collision;
    if (!e.trigger) {
      collision.collider = other;
      collision.gameObject = other->gameObject();
      collision.transform = other->transform();
      collision.rigidbody = other->attachedRigidbody();
      collision.contacts = e.contactsForLow;
      if (side == 1)
        for (ContactPoint& contact : collision.contacts) contact.normal = -contact.normal;
      // The other side's velocity minus one's own: with low at 2 and high at -3 along an axis, low
      // is given -5 and high 5.
      collision.relativeVelocity = side == 0 ? e.velocityHigh - e.velocityLow : e.velocityLow - e.velocityHigh;
    }

    // Hooks run on the collider's own object, then on its body's object if that is a different
    // one. References are held because a hook may destroy either.
    Ref<GameObject> targets[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
      targets[1] = rb->gameObject();
    for (const Ref<GameObject>& target : targets) {
      GameObject* object = target.Get();
      if (!object) continue;
      // Fixed before the first hook, so components that hooks append to the list don't receive
      // this event.
      const std::size_t count = object->components().size();
      for (std::size_t i = 0; i < count; ++i) {
        self = Usable(selfRef);
        other = Usable(otherRef);
        object = target.Get();
        if (!self || !other) return;
        // The list may have shrunk during a hook; this ends the current object only, and the next
        // target still gets its turn.
        if (!object || i >= object->components().size()) break;
        Component* component = object->components()[i].get();
        if (!component->isActiveAndEnabled() || engine_.IsDestroyRequested(*component)) continue;
        if (e.trigger) component->OnTriggerEnter(*other);
        else component->OnCollisionEnter(collision);
      }
    }
  }
}

}  // namespace platform
