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
  /// The object's transform.
  Transform* transform() const;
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

  /// Once, when the object is first active in the hierarchy (inside `Instantiate` or scene
  /// load, or at its first activation), before OnEnable. Other objects of the same
  /// instantiation may not have run Awake yet. Runs even when the component is disabled.
  virtual void Awake() {}
  /// Each time the component becomes active (enabled, object active in the hierarchy).
  virtual void OnEnable() {}
  /// Once, before the component's first FixedUpdate or Update, in the frame it first is
  /// active; objects created inside Start start in the same frame.
  virtual void Start() {}
  /// Once per frame, after the fixed steps; `Time::deltaTime()` is the frame time (seconds).
  virtual void Update() {}
  /// Once per fixed step of `Time::fixedDeltaTime()` seconds (0.02), before the physics step.
  virtual void FixedUpdate() {}
  /// Each time the component stops being active, and before OnDestroy.
  virtual void OnDisable() {}
  /// When the component or its object is destroyed (only if Awake ran). Objects destroyed in
  /// the same request are still reachable; refs to them read empty afterwards.
  virtual void OnDestroy() {}
  /// After a physics step, when a trigger pair involving this object's collider starts to
  /// overlap; `other` is the other side's collider. Runs inside the fixed step.
  virtual void OnTriggerEnter(Collider& other);
  /// After a physics step, when a solid pair involving this object starts to touch.
  virtual void OnCollisionEnter(const Collision& collision);
  /// When the application quits, to every awoken component of an active object.
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;

  GameObject* owner_ = nullptr;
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
};

}  // namespace platform

// Transform and GameObject complete the picture (and define the templates above).
#include "platform/core/Transform.h"
