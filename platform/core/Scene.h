#pragma once
// A set of GameObjects owned together: the live scene of an engine, or the template store.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

class Engine;
class Registry;

/// Owns its objects (in creation order) and, for a live scene, the per-frame call lists.
class Scene {
 public:
  /// A live scene runs hooks; a template store holds object trees that never do.
  enum class Kind { Live, Templates };

  Scene(Registry& registry, Kind kind, std::string name, Engine* engine = nullptr);
  /// Frees every object without running hooks (the engine runs them before, when it should).
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool isTemplates() const { return kind_ == Kind::Templates; }
  Registry& registry() const { return registry_; }
  /// The engine of a live scene; null for a template store.
  Engine* engine() const { return engine_; }

  /// A new empty object (only a Transform), active, under `parent` (null: a root) with an
  /// identity local pose.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

  /// Root objects in creation order (those being destroyed included).
  std::vector<GameObject*> GetRootGameObjects() const;
  /// Every object in creation order.
  std::vector<GameObject*> GetAllGameObjects() const;
  /// Number of objects (kept as they come and go, so asking costs nothing).
  std::size_t objectCount() const { return objectCount_; }

  /// Frees `object` and its descendants at once, without hooks (template store only, or
  /// after the engine ran the hooks).
  void FreeTree(GameObject* object);
  /// Frees one component at once, without hooks.
  void FreeComponent(Component* component);

  /// Every component whose exact class is `type`, in creation order, with null entries for
  /// those gone since the lists were last squeezed (a frame's end). Lookups of a `final`
  /// class read this in place of a walk of every component.
  const std::vector<Component*>& ComponentsOfExactType(const std::type_info& type) const;
  /// Every object tagged `tag` (not "Untagged"), in creation order; none are gone.
  const std::vector<GameObject*>& TaggedObjects(Tag tag) const;

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* NewObject(std::string name, Transform* parent);
  void Track(Component* component);
  void Untrack(Component* component);
  void Compact();
  void Retag(GameObject& object, Tag from, Tag to);

  Registry& registry_;
  Kind kind_;
  std::string name_;
  Engine* engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Per-frame call lists in creation order. Entries of destroyed objects and components are
  // null, and every walk of the lists skips them; they are squeezed out at the end of a frame
  // once they are many (`Compact`), so nothing that is being iterated moves.
  std::vector<Component*> updaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> all_;
  // The components of each exact class (by the address of its type record), kept as `all_`.
  std::unordered_map<const std::type_info*, std::vector<Component*>> exactType_;
  std::size_t holes_ = 0;  // null entries in the lists above
  // The tagged objects by tag number, each list in creation order (`sceneIndex_` rising).
  std::vector<std::vector<GameObject*>> tagged_;
  std::size_t objectCount_ = 0;
};

}  // namespace platform
