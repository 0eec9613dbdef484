#pragma once
// A set of GameObjects owned together: the live scene of an engine, or the template store.

#include <memory>
#include <string>
#include <string_view>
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

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* NewObject(std::string name, Transform* parent);
  void Track(Component* component);
  void Untrack(Component* component);
  void Compact();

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
  std::size_t holes_ = 0;  // null entries in the four lists
  std::size_t objectCount_ = 0;
};

}  // namespace platform
