#pragma once
// A behaviour or a piece of data attached to a GameObject, with the engine's lifecycle hooks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

/// Base of every component. The engine calls the hooks below on the main thread, in the
/// order of one frame: Start, FixedUpdate (per fixed step, then physics and contacts), Update,
/// then delayed calls. Components of one scene run in creation order. No hook may delete
/// anything directly: `Destroy` queues the request and it takes effect at the end of the
/// current phase, so every object a hook sees stays valid until the hook returns.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  /// The object this component is attached to; never null while the component lives.
  GameObject* gameObject() const { return owner_; }
  /// The object's transform (kept beside the owner: read every frame by most components).
  Transform* transform() const { return transform_; }
  /// The object's name.
  const std::string& name() const;
  /// The object's tag.
  const std::string& tag() const;
  /// True when the object's tag equals `tag`.
  bool CompareTag(std::string_view tag) const;

  /// Whether the component wants its hooks. A disabled component gets no Start, Update or
  /// FixedUpdate, and no contact events.
  bool enabled() const { return enabled_; }
  /// Enables or disables; runs OnEnable/OnDisable when this changes whether the component is
  /// active (its object active in the hierarchy).
  void SetEnabled(bool value);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// The first component of type T on this object, or null.
  template <class T> T* GetComponent() const;
  /// Every component of type T on this object, in order.
  template <class T> std::vector<T*> GetComponents() const;
  /// The first T on this object or its descendants (depth first); inactive objects only with
  /// `includeInactive`.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  /// Every T on this object and its descendants.
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// The first T on this object or its ancestors.
  template <class T> T* GetComponentInParent() const;

  /// The registered type of this component (null for an unregistered one).
  const TypeInfo* type() const { return type_; }

  // ---- Hooks. The default implementations do nothing. ----
  //
  // Each hook's contract says when it runs, what exists then and what it may change. Common
  // to all: they run on the engine's thread, one at a time; `Destroy` only queues (the object
  // stays valid until the end of the phase, see below), objects created inside a hook wake
  // inside the `Instantiate` call, and `Time` reads the values of the phase the hook runs in.

  /// When: once, the first time the object is active in the hierarchy: inside `Instantiate`
  /// or a scene load (after every field of every copied object is set and its references
  /// point into the copy), or at the object's first activation; before this component's
  /// OnEnable, and even when the component is disabled.
  /// Exists: this object with all its components and fields; parents wake before children
  /// and components in their order, so later siblings and children of the same copy may not
  /// have run Awake yet.
  /// May: change anything, create objects, request destruction; deactivating its own object
  /// stops the rest of the activation.
  virtual void Awake() {}
  /// When: each time the component becomes active (enabled, on an object active in the
  /// hierarchy): right after Awake on the first activation, then on every `SetActive(true)` of
  /// the object or an ancestor and every `SetEnabled(true)` that changes it; never on a
  /// component being destroyed.
  /// Exists: as for Awake.
  /// May: as Awake; turning its own object off again stops the rest of the activation.
  virtual void OnEnable() {}
  /// When: once, before the component's first FixedUpdate or Update: in the start pass that
  /// opens the frame, a fixed step or the update phase, the first after it became active
  /// (`Engine::StartPending` runs that pass before the first frame). Objects created inside
  /// Start start in the same pass.
  /// Exists: every object that woke before the pass, so each component of a loaded scene sees
  /// the others after their Awake and OnEnable.
  /// May: change anything; `Time::deltaTime()` is the current phase's step.
  virtual void Start() {}
  /// When: once a frame after the fixed steps (also in a frame with none), to every started
  /// active component in creation order; `Time::deltaTime()` is the frame time (seconds,
  /// scaled: 0 while paused).
  /// Exists: the state after this frame's steps, their contact events and destructions.
  /// May: change anything; destructions requested here happen after the update phase's
  /// delayed calls, a scene load requested here at the end of the frame.
  virtual void Update() {}
  /// When: once per fixed step of `Time::fixedDeltaTime()` seconds (0.02; none while the
  /// time scale is 0; at most 5 a frame), before that step's physics, to every started
  /// active component in creation order. A pointer edge of the frame is seen in the first
  /// step after it.
  /// Exists: the poses of the previous step (dynamic bodies written back to their transforms).
  /// May: move objects (kinematic bodies follow in this step's physics), set velocities and
  /// forces, create objects; destructions requested here happen after the step's contacts.
  virtual void FixedUpdate() {}
  /// When: each time the component stops being active (its object or an ancestor switched
  /// off, `SetEnabled(false)`), and before OnDestroy when it is destroyed while active.
  /// Exists: the rest of the scene; when destroyed, every object of the destroyed tree is
  /// still reachable.
  /// May: change anything; switching its own object on again stops the rest of the
  /// deactivation.
  virtual void OnDisable() {}
  /// When: the component or its object is destroyed, at the end of the phase in which that
  /// was requested (or once its delay ran out), after OnDisable; only if Awake ran. Every
  /// component of a destroyed tree gets OnDisable before any gets OnDestroy.
  /// Exists: every object destroyed in the same request is still reachable; refs to them read
  /// empty once the whole tree's hooks have returned.
  /// May: read them, leave singletons, request other destructions (handled in the same pass);
  /// it must keep no pointer to what is going.
  virtual void OnDestroy() {}
  /// When: inside the fixed step, after the physics step, once for each trigger pair that
  /// overlaps now and did not after the previous step, in which one collider is on this
  /// object or attached to this object's rigidbody; both sides are called, pairs in a fixed
  /// order. Nothing is called for a collider or component that is disabled, inactive or
  /// waiting for its destruction.
  /// Exists: `other`, the other side's collider, for the call; poses of this step.
  /// May: change anything; destroying either side stops the pair's remaining calls, and
  /// the destruction itself happens after the step's contacts.
  virtual void OnTriggerEnter(Collider& other);
  /// When: as OnTriggerEnter, for a solid pair that starts to touch (no trigger on either
  /// side); `collision` describes the other side, its contact points and relative velocity.
  /// Exists and may: as OnTriggerEnter.
  virtual void OnCollisionEnter(const Collision& collision);
  /// When: once as the application quits (window closed, the run's frame or result count
  /// reached, a terminating signal), before the scene is torn down, to every awoken
  /// component of an active object in creation order.
  /// Exists: the whole scene and the preference store.
  /// May: store what must last; nothing it starts will run.
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;

  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, which it keeps for life
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool active_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;
  bool destroyRequested_ = false;  // queued for the end of the phase
  // Positions in the scene's call lists (kNoSlot when not listed).
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t slotAll_ = kNoSlot;
  std::size_t slotUpdate_ = kNoSlot;
  std::size_t slotFixed_ = kNoSlot;
  std::size_t slotType_ = kNoSlot;  // in the scene's list of its exact type
};

}  // namespace platform

// Transform and GameObject complete the picture (and define the templates above).
#include "platform/core/Transform.h"
