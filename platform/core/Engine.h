#pragma once
// The engine: one live scene, its frame loop and lifecycle, and the systems that join in.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"

namespace platform {

/// Times of the frame, read through `Time` (platform/time). Seconds throughout.
struct FrameClock {
  double time = 0.0;               ///< scaled seconds since start, at the start of this frame
  double unscaledTime = 0.0;       ///< real seconds since start
  double fixedTime = 0.0;          ///< scaled seconds of the fixed steps run so far
  float deltaTime = 0.0f;          ///< scaled time of this frame
  float unscaledDeltaTime = 0.0f;  ///< real time of this frame (after the cap)
  float fixedDeltaTime = 0.02f;    ///< length of one fixed step
  float timeScale = 1.0f;          ///< 0 pauses: no fixed steps, deltaTime 0, timers stand still
  float maximumDeltaTime = 0.1f;   ///< a longer frame counts as this long
  int maxFixedStepsPerFrame = 5;
  int frameCount = 0;              ///< frames completed before this one (0 in the first)
  int fixedStepCount = 0;          ///< fixed steps run so far
  bool inFixedStep = false;        ///< true inside FixedUpdate and contact callbacks
  int targetFrameRate = -1;        ///< frames per second the window loop paces to; -1: as fast as vsync
  /// 0..1: how far this frame's time has gone past the last fixed step, in steps, once the
  /// frame's steps have run (the time left over for the next step over the step length). The
  /// renderer blends poses moved in fixed steps by it; it stands still while time is paused.
  float stepFraction = 0.0f;
};

/// Told about transforms whose local pose is about to change inside a fixed step (FixedUpdate,
/// the physics step, contact callbacks), so the renderer can draw them between step poses.
class StepPoseWatcher {
 public:
  virtual ~StepPoseWatcher() = default;
  /// The watcher's contract. When: inside a fixed step, on the engine's thread, just before
  /// `transform`'s local position, rotation, scale or parent changes; once for each change, so
  /// a transform may be told many times in one step. Exists: `transform` still holds its old
  /// values. May: read the transform; it must not change the scene.
  virtual void OnStepPoseChanging(Transform& transform) = 0;
};

/// Where scene loads get their objects: the data store implements it.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  /// The root objects (in the template store) of scene `name`, or null when there is none.
  virtual const std::vector<GameObject*>* FindSceneRoots(std::string_view name) const = 0;
};

/// The phase the engine is in, for systems that behave differently inside fixed steps.
enum class EnginePhase { Idle, Start, FixedStep, Update, SceneLoad, Render };

/// Options fixed at construction.
struct EngineOptions {
  std::uint64_t seed = 0x5eed;  ///< seed of the shared random generator
};

/// Owns the live scene, the registry, the shared random generator and the systems, and runs
/// frames. One engine is current at a time (the last one constructed, or the one of a
/// `CurrentScope`); game code reaches it through the static facades (`Time`, `Input`,
/// `Instantiate`, ...).
class Engine {
 public:
  /// The most objects a live scene holds: `Instantiate` makes no copy that would pass it (one
  /// log line a scene; the caller gets null and the game goes on). A level of the game holds a
  /// few thousand; a copy of runaway size must not take the device's memory.
  static constexpr std::size_t kMaxSceneObjects = 100000;

  explicit Engine(EngineOptions options = {});
  /// Destroys the scene (OnDisable/OnDestroy run), then the systems.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine, or null.
  static Engine* Current();

  /// Makes one engine current (with its random generator the shared one) for the scope's life,
  /// then restores the engine that was current before. A program that keeps two engines alive
  /// runs each by turns inside such a scope, since the facades act on the current one. The
  /// engine must outlive the scope.
  class CurrentScope {
   public:
    explicit CurrentScope(Engine& engine);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* previous_;
  };

  Registry& registry() { return registry_; }
  Scene& scene() { return *scene_; }
  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }
  RandomGenerator& random() { return random_; }
  EnginePhase phase() const { return phase_; }
  /// True while `RunFrame` runs (false between frames, also during `LoadSceneNow`).
  bool inFrame() const { return inFrame_; }

  /// Adds a system; it joins the frame from the next phase on.
  template <class T, class... Args> T& AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systems_.push_back(std::move(owned));
    return ref;
  }
  /// The first system of type T, or null.
  template <class T> T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = CastTo<T>(s.get())) return t;
    return nullptr;
  }

  /// Runs one frame of `seconds` real time (capped at `maximumDeltaTime`).
  void RunFrame(double seconds);
  /// Runs, outside any frame, what a frame's first phase runs: Start for every component that
  /// has not started (again for those created meanwhile, until none is left), then the
  /// destructions they asked for. The next frame then starts only what appears after this.
  /// The start-up uses it to start the first scene while the window opens. Ignored (with a
  /// log line) when called inside a frame.
  void StartPending();

  /// Copies `original` (a template or a live object) into the scene, remapping references
  /// inside the copied tree, places it and runs Awake/OnEnable on it (parent before
  /// children) within the call. With a position, the copy is placed there in world space;
  /// with a parent it is then made its child keeping that world pose. Without a position it
  /// keeps the original's local pose, under `parent` when given. Returns null, copying
  /// nothing, when the copy would take the scene past `kMaxSceneObjects` objects.
  GameObject* Instantiate(const GameObject& original, const std::optional<Vec3>& position = std::nullopt,
                          const std::optional<Quat>& rotation = std::nullopt, Transform* parent = nullptr);
  /// Copies every tree of `roots` as one set (references between them are remapped), then
  /// activates them in order. Returns the copies' roots.
  std::vector<GameObject*> InstantiateSet(const std::vector<GameObject*>& roots);

  /// Destroys an object (with its descendants) or a component at the end of the current
  /// phase, or after `delay` seconds of scaled time. The transform cannot be destroyed on
  /// its own; templates cannot be destroyed.
  void Destroy(Object* target, float delay = 0.0f);
  /// True when `target` (an object or a component), its object or an ancestor is to be
  /// destroyed at the end of the current phase, or is being destroyed. Contact dispatch uses
  /// it so a collider destroyed by one handler gets no further calls.
  bool IsDestroyRequested(const Object& target) const;
  /// The same for a component, without asking what `target` is (contact dispatch asks this
  /// for every component it reaches).
  bool IsDestroyRequested(const Component& target) const;
  /// Keeps `object`'s root alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  /// Loads scene `name` from the scene source at the end of this frame: every object not
  /// kept by `DontDestroyOnLoad` is destroyed (hooks run), then the scene's objects are
  /// created and run Awake/OnEnable. An unknown name is logged and changes nothing.
  void LoadScene(std::string name);
  /// Name of the active scene.
  const std::string& activeSceneName() const { return scene_->name(); }
  /// True while a scene load is waiting for the end of the frame.
  bool isSceneLoadPending() const { return pendingScene_.has_value(); }
  /// Sets where scenes come from (not owned).
  void SetSceneSource(const SceneSource* source) { sceneSource_ = source; }
  /// Builds scene `name` now, outside any frame (start-up and tests): like LoadScene without
  /// waiting. False (and a log line) when the scene is unknown.
  bool LoadSceneNow(std::string name);

  /// The engine's pause, over any time scale: while paused a frame has no scaled time and
  /// no fixed steps, and of the components only those kept running (`KeepRunningWhilePaused`:
  /// the pause's own screens) start, update and get their delayed calls and routines; every
  /// other component stands exactly as it was (also motions it makes per frame), its Start,
  /// Update and calls waiting for the end of the pause. Systems still run (input, the
  /// interface's pointer, rendering). The game's own states never see it. A change takes
  /// effect at the next frame, so a frame is always run whole, paused or not.
  void SetPaused(bool paused) { paused_ = paused; }
  /// The pause as asked for (the next frame runs so).
  bool paused() const { return paused_; }
  /// Keeps the tree of `object`'s root running while the engine is paused.
  void KeepRunningWhilePaused(GameObject* object);
  /// True when the tree of `object`'s root is kept running while paused (the engine's own
  /// screens, which are not the game's).
  bool IsKeptRunningWhilePaused(const GameObject& object) const;
  /// True when `component` runs now: the engine is not paused, or its tree is kept running.
  bool IsRunning(const Component& component) const;

  /// Sets who is told of poses changing inside fixed steps (not owned; null: nobody). The
  /// render system sets itself.
  void SetStepPoseWatcher(StepPoseWatcher* watcher) { stepPoseWatcher_ = watcher; }
  StepPoseWatcher* stepPoseWatcher() const { return stepPoseWatcher_; }

  /// Sends OnApplicationQuit to every awoken component of an active object and marks the
  /// engine as quitting (the loop ends after this frame).
  void Quit();
  bool isQuitting() const { return quitting_; }

  /// The first component of type T on an active object of the scene, or null. For a
  /// `final` T only the components of that class are met; otherwise every one is.
  template <class T> T* FindObjectOfType() const {
    if constexpr (std::is_final_v<T>) {
      for (Component* c : scene_->ComponentsOfExactType(typeid(T)))
        if (c && c->gameObject()->activeInHierarchy()) return static_cast<T*>(c);
    } else {
      for (Component* c : scene_->all_)
        if (c && c->gameObject()->activeInHierarchy())
          if (auto* t = CastTo<T>(c)) return t;
    }
    return nullptr;
  }
  /// Every component of type T on active objects, in creation order (see FindObjectOfType).
  template <class T> std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    if constexpr (std::is_final_v<T>) {
      for (Component* c : scene_->ComponentsOfExactType(typeid(T)))
        if (c && c->gameObject()->activeInHierarchy()) out.push_back(static_cast<T*>(c));
    } else {
      for (Component* c : scene_->all_)
        if (c && c->gameObject()->activeInHierarchy())
          if (auto* t = CastTo<T>(c)) out.push_back(t);
    }
    return out;
  }

  // ---- Used by GameObject and Component; not for game code. ----
  void OnComponentAttached(Component& component);
  void RefreshActive(GameObject& object);
  void SetComponentEnabled(Component& component, bool value);

 private:
  struct DelayedDestroy {
    ObjectId target;
    double dueTime;
    std::uint64_t order;
  };

  void ForEachSystem(void (EngineSystem::*hook)());
  void RunStartPass();
  // True when `object` or an ancestor is queued for destruction or being destroyed.
  bool TreeLeaving(const GameObject* object) const;
  void RunFixedStep();
  void ProcessDestroys();
  void ProcessDelayedDestroys();
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void SetActiveInHierarchy(GameObject& object, bool parentActive);
  void DoSceneLoad();
  void BuildScene(const std::string& name, const std::vector<GameObject*>& roots);
  GameObject* CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                        std::vector<std::pair<Component*, const Component*>>& copies);
  void ActivateNew(GameObject& root);

  Engine* previous_ = nullptr;
  Registry registry_;
  RandomGenerator random_;
  FrameClock clock_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  EnginePhase phase_ = EnginePhase::Idle;
  double fixedAccumulator_ = 0.0;
  std::vector<ObjectId> destroyQueue_;
  // Set while some object may be queued for destruction or being destroyed; until then no
  // tree is leaving, and asking needs no walk up the hierarchy.
  bool objectsLeaving_ = false;
  int destroyingDepth_ = 0;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::uint64_t delayedOrder_ = 0;
  std::vector<ObjectId> startQueue_;
  std::optional<std::string> pendingScene_;
  const SceneSource* sceneSource_ = nullptr;
  StepPoseWatcher* stepPoseWatcher_ = nullptr;
  bool paused_ = false;
  bool framePaused_ = false;  // the pause of the frame under way, taken at its start
  std::vector<ObjectId> runWhilePaused_;
  bool quitting_ = false;
  bool inFrame_ = false;
  // The scene refused a copy for its size (said once a scene).
  bool sceneFullSaid_ = false;
  // Kept between Instantiate calls (see there); `cloning_` while a call uses them.
  CloneMap cloneMap_;
  std::vector<std::pair<Component*, const Component*>> cloneCopies_;
  bool cloning_ = false;
  // The children waiting in the nested calls of SetActiveInHierarchy.
  std::vector<Transform*> activationStack_;
};

// ---- Free functions in the engine's vocabulary, acting on the current engine. ----

/// See `Engine::Instantiate`. The copy of `original` placed at its own local pose.
GameObject* Instantiate(const GameObject& original);
/// The copy made a child of `parent`: in world space keeps the original's pose as world pose,
/// otherwise its local pose relative to the parent.
GameObject* Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace = false);
/// The copy placed at a world position and rotation, then parented keeping that pose.
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
/// The component of `copy` at the place `original` has on its object (copies keep the order).
Component* MatchingComponent(const Component& original, GameObject* copy);
/// Copies the component's object and returns the copy's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
  return static_cast<T*>(MatchingComponent(original, Instantiate(*original.gameObject(), position, rotation, parent)));
}
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent = nullptr) {
  GameObject* copy = parent ? Instantiate(*original.gameObject(), parent) : Instantiate(*original.gameObject());
  return static_cast<T*>(MatchingComponent(original, copy));
}
/// See `Engine::Destroy`.
void Destroy(Object* target, float delay = 0.0f);
/// See `Engine::DontDestroyOnLoad`.
void DontDestroyOnLoad(GameObject* object);
/// See `Engine::FindObjectOfType`.
template <class T> T* FindObjectOfType() {
  Engine* e = Engine::Current();
  return e ? e->FindObjectOfType<T>() : nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType() {
  Engine* e = Engine::Current();
  return e ? e->FindObjectsOfType<T>() : std::vector<T*>{};
}

/// Scene loading in the engine's vocabulary.
class SceneManager {
 public:
  /// Loads `name` at the end of the frame (see `Engine::LoadScene`).
  static void LoadScene(std::string name);
  /// Name of the active scene.
  static std::string GetActiveSceneName();
};

}  // namespace platform
