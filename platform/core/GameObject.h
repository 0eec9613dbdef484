#pragma once
// A named node of a scene: a Transform, an ordered list of components, an active flag.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Tag.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;
class Registry;

/// A scene object. Created only through a Scene (`Scene::CreateGameObject`, `Instantiate`,
/// a scene load); owned by its scene; destroyed with `Destroy`. Objects in the template
/// store never run hooks.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// A label for lookups ("Player", "MainCamera"); "Untagged" by default.
  const std::string& tag() const { return tag_.name(); }
  /// The tag as the process keeps it (compared as one pointer).
  Tag tagValue() const { return tag_; }
  void SetTag(std::string_view tag) { SetTag(Tag::Named(tag)); }
  void SetTag(Tag tag);
  bool CompareTag(std::string_view tag) const { return tag_.name() == tag; }
  bool CompareTag(Tag tag) const { return tag_ == tag; }

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active: only then do its components run.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own flag. A change of `activeInHierarchy` runs Awake (first time) and OnEnable,
  /// or OnDisable, on this object and its descendants whose state changes, within the call.
  void SetActive(bool value);

  /// The transform (always present, the first component).
  Transform* transform() const { return transform_; }
  /// The scene that owns this object.
  Scene* scene() const { return scene_; }
  /// True for objects of the template store (never running hooks).
  bool isTemplate() const;

  /// Every component, the transform first, in order.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T> T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = CastTo<T>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = CastTo<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !VisibleInSearch()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < transform_->childCount(); ++i)
      if (T* found = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T> T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
  }

  /// Adds a new component of type T. On an object active in the hierarchy its Awake and
  /// OnEnable run within the call, as with `Instantiate`.
  template <class T, class... Args> T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned), &TypeFor<T>());
    return raw;
  }

  /// Adds a new component of a registered type (data files name types by text). Null when
  /// the type is not a component that can be created, or is Transform. Hooks run as with
  /// `AddComponent<T>`.
  Component* AddComponent(const TypeInfo& type);

  /// The first active object named `name` in the active scene (a path "A/B" starts at a root
  /// named A), or null.
  static GameObject* Find(std::string_view name);
  /// The first active object with `tag` in the active scene, or null. The scene keeps its
  /// objects by tag: the search meets only the objects of that tag (except for "Untagged").
  static GameObject* FindWithTag(std::string_view tag);
  static GameObject* FindWithTag(Tag tag);
  /// Every active object with `tag` in the active scene, in creation order.
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(Tag tag);

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend class Component;

  GameObject(Scene& scene, std::string name);

  template <class T> const TypeInfo& TypeFor();
  const Registry& registry() const;
  Registry& registry();
  void AttachComponent(std::unique_ptr<Component> component, const TypeInfo* type);
  bool VisibleInSearch() const { return activeInHierarchy_; }
  // Keeps `activeInHierarchy` right in the template store, where no hook runs.
  void RefreshTemplateActive(bool parentActive);
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !VisibleInSearch()) return;
    for (const auto& c : components_)
      if (auto* t = CastTo<T>(c.get())) out.push_back(t);
    for (int i = 0; i < transform_->childCount(); ++i)
      transform_->GetChild(i)->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  Tag tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool dontDestroyOnLoad_ = false;
  bool destroyRequested_ = false;  // queued for the end of the phase
  std::size_t sceneIndex_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- Component templates, defined here where GameObject is complete. ----

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace platform

#include "platform/core/Registry.h"

namespace platform {
template <class T> const TypeInfo& GameObject::TypeFor() { return registry().template FindOrAdd<T>(); }
}  // namespace platform
