/*
 * Runs the life of a live scene: frames and fixed steps, waking and starting components, copying
 * and destroying object trees, and swapping scenes. Hooks run while lists are being walked, so
 * much of the work is queued: activation puts component ids in a start queue, destruction puts ids
 * in a destroy queue, and a scene load waits as a name until `RunFrame` reaches the point that
 * handles it. Queued ids are resolved again when used, so an entry whose object has gone is
 * skipped. The free functions at the end forward to whichever engine is current.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {
namespace {
Engine* g_current = nullptr;

// Objects in the tree of `root`, itself included.
std::size_t TreeSize(const GameObject& root) {
  std::size_t count = 0;
  // An explicit stack instead of recursion; inactive objects count too.
  std::vector<const Transform*> pending{root.transform()};
  while (!pending.empty()) {
    const Transform* t = pending.back();
    pending.pop_back();
    ++count;
    for (int i = 0; i < t->childCount(); ++i) pending.push_back(t->GetChild(i));
  }
  return count;
}

// Tolerance when comparing the step accumulator with the step length, so frames of exactly
// 0.02 s give exactly one step despite rounding.
constexpr double kStepEpsilon = 1e-9;

// The current engine and, with it, the shared random generator (none without an engine).
void MakeCurrent(Engine* engine) {
  g_current = engine;
  // The shared generator points into the engine, so it has to change together with `g_current`.
  Random::SetShared(engine ? &engine->random() : nullptr);
}
}  // namespace

// The engine becomes current before its scene exists, and the one that was current is remembered
// for the destructor. Engines therefore nest, and should be destroyed in the reverse order of
// their creation.
Engine::Engine(EngineOptions options)
    : previous_(g_current), random_(options.seed) {
  MakeCurrent(this);
  registry_.Add<Transform>("Transform");
  scene_ = std::make_unique<Scene>(registry_, Scene::Kind::Live, "", this);
}

// The scene's objects are destroyed first, while scene, systems and the current engine still exist
// for their OnDisable and OnDestroy hooks. Only then does the scene go, followed by the systems
// from last to first.
Engine::~Engine() {
  phase_ = EnginePhase::Idle;
  for (GameObject* root : scene_->GetRootGameObjects()) destroyQueue_.push_back(root->id());
  ProcessDestroys();
  scene_.reset();
  while (!systems_.empty()) systems_.pop_back();
  MakeCurrent(previous_);
}

Engine* Engine::Current() { return g_current; }

// Makes `engine` current for the lifetime of the scope; the destructor puts back whatever was
// current before, so scopes can be nested.
Engine::CurrentScope::CurrentScope(Engine& engine) : previous_(g_current) { MakeCurrent(&engine); }

Engine::CurrentScope::~CurrentScope() { MakeCurrent(previous_); }

// ---- The frame ----

void Engine::RunFrame(double seconds) {
  // A negative, infinite or NaN time counts as a frame of zero length, which keeps the clock and
  // the step accumulator finite.
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  const float frame = static_cast<float>(std::min(seconds, static_cast<double>(clock_.maximumDeltaTime)));
  // The pause state is sampled once, so a hook that pauses or resumes takes effect from the next
  // frame and this one stays consistent.
  framePaused_ = paused_;
  clock_.unscaledDeltaTime = frame;
  clock_.deltaTime = framePaused_ ? 0.0f : frame * clock_.timeScale;
  clock_.unscaledTime += frame;
  clock_.time += clock_.deltaTime;
  inFrame_ = true;

  phase_ = EnginePhase::Start;
  ForEachSystem(&EngineSystem::OnFrameBegin);
  ProcessDestroys();  // requests made between frames
  RunStartPass();
  ProcessDestroys();

  // Fed with scaled time, so a pause or a zero time scale adds nothing.
  fixedAccumulator_ += clock_.deltaTime;
  const double step = clock_.fixedDeltaTime;
  int steps = 0;
  // With a step of 0.02, a frame of 0.05 s on an empty accumulator runs two steps and leaves 0.01,
  // a step fraction of 0.5. If the cap is five and 0.13 has gathered, five steps leave 0.03, and
  // the remainder below cuts that to 0.01.
  while (fixedAccumulator_ + kStepEpsilon >= step && steps < clock_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    RunFixedStep();
  }
  // Never carry more than one step of backlog into the next frame.
  if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
  // The tolerance can let a step run slightly early and leave a tiny negative rest.
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
  clock_.stepFraction = static_cast<float>(std::clamp(fixedAccumulator_ / step, 0.0, 1.0));

  phase_ = EnginePhase::Update;
  ForEachSystem(&EngineSystem::OnUpdateBegin);
  RunStartPass();
  auto& updaters = scene_->updaters_;
  // By index, since an Update may create components and grow the list. Those are not started yet,
  // so they are passed over until a later start pass.
  for (std::size_t i = 0; i < updaters.size(); ++i) {
    Component* c = updaters[i];
    if (c && c->started_ && c->active_ && (!framePaused_ || IsRunning(*c))) c->Update();
  }
  ForEachSystem(&EngineSystem::OnAfterUpdate);
  // Delayed requests that have come due join the queue first, so the next call handles them along
  // with those made during Update.
  ProcessDelayedDestroys();
  ProcessDestroys();

  // Loaded here, after the update phase's destructions, so no Update loop is walking the old
  // scene's lists when its objects go.
  if (pendingScene_) DoSceneLoad();

  phase_ = EnginePhase::Render;
  ForEachSystem(&EngineSystem::OnFrameEnd);
  scene_->Compact();
  ++clock_.frameCount;
  phase_ = EnginePhase::Idle;
  inFrame_ = false;
}

// Lets components start before the first frame, or between frames, without advancing the clock.
// The phase is put back afterwards.
void Engine::StartPending() {
  if (inFrame_) {
    LogWarning("StartPending: called inside a frame, which starts its components itself");
    return;
  }
  const EnginePhase before = phase_;
  phase_ = EnginePhase::Start;
  ProcessDestroys();  // requests made since the last frame, as a frame would first
  RunStartPass();
  ProcessDestroys();
  phase_ = before;
}

// One step in a fixed order: clock, systems' begin hooks, pending starts, FixedUpdate, the
// systems' step, destructions, systems' end hooks. The clock moves first so that every hook reads
// the time of the step it is in. Destructions come before the end hooks, which therefore see the
// scene without the destroyed objects.
void Engine::RunFixedStep() {
  phase_ = EnginePhase::FixedStep;
  clock_.inFixedStep = true;
  clock_.fixedTime += clock_.fixedDeltaTime;
  ++clock_.fixedStepCount;
  ForEachSystem(&EngineSystem::OnFixedStepBegin);
  RunStartPass();
  auto& fixed = scene_->fixedUpdaters_;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    Component* c = fixed[i];
    if (c && c->started_ && c->active_) c->FixedUpdate();
  }
  ForEachSystem(&EngineSystem::OnFixedStep);
  ProcessDestroys();
  ForEachSystem(&EngineSystem::OnFixedStepEnd);
  clock_.inFixedStep = false;
}

// The systems are held by pointer, so the one whose hook is running stays where it is when the
// list reallocates.
void Engine::ForEachSystem(void (EngineSystem::*hook)()) {
  // By index: a hook may add a system (the first body creates the physics world).
  for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*hook)();
}

void Engine::RunStartPass() {
  // In order of arrival; components queued by a Start are reached in the same pass. By
  // index, as Start may queue more, and cleared at the end so the queue keeps its capacity.
  // While paused, what does not run waits in the queue for the end of the pause.
  std::size_t waiting = 0;
  // `waiting` never passes `i`, so kept entries are packed to the front without overwriting unread
  // ones. With A, B, C queued and only B held back by the pause, B moves to slot 0 and the queue
  // shrinks to one.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    auto* c = static_cast<Component*>(Object::Resolve(startQueue_[i]));
    // An inactive component can be dropped here, because becoming active again queues it once more
    // while it has not started. Double entries are harmless: the first sets `started_` and the
    // second is skipped.
    if (!c || c->started_ || !c->active_) continue;
    if (!IsRunning(*c)) {
      startQueue_[waiting++] = startQueue_[i];
      continue;
    }
    // Set before the call, so a Start that switches its component off and on does not queue it
    // again.
    c->started_ = true;
    c->Start();
  }
  startQueue_.resize(waiting);
}

// Exempts the whole tree that `object` belongs to by recording the id of its root, once. Null and
// objects outside the live scene are ignored.
void Engine::KeepRunningWhilePaused(GameObject* object) {
  if (!object || object->scene() != scene_.get()) return;
  const ObjectId root = object->transform()->root()->gameObject()->id();
  if (std::find(runWhilePaused_.begin(), runWhilePaused_.end(), root) == runWhilePaused_.end())
    runWhilePaused_.push_back(root);
}

bool Engine::IsKeptRunningWhilePaused(const GameObject& object) const {
  if (runWhilePaused_.empty()) return false;
  // The root is looked up at the time of asking, so an object moved under another root follows
  // that root's setting.
  const ObjectId root = object.transform()->root()->gameObject()->id();
  return std::find(runWhilePaused_.begin(), runWhilePaused_.end(), root) != runWhilePaused_.end();
}

bool Engine::IsRunning(const Component& component) const {
  // Inside a frame the sampled state counts; outside one, as in `StartPending`, the current
  // setting does.
  if (!(inFrame_ ? framePaused_ : paused_)) return true;
  return IsKeptRunningWhilePaused(*component.gameObject());
}

// ---- Activation ----

void Engine::OnComponentAttached(Component& component) {
  GameObject& object = *component.gameObject();
  if (!object.activeInHierarchy_) return;
  component.awoken_ = true;
  component.Awake();
  // Checked after Awake, which may have disabled the component, switched the object off, or
  // already caused OnEnable by toggling the component. The `active_` test keeps OnEnable from
  // running twice.
  if (component.enabled_ && !component.active_ && !component.destroying_ && object.activeInHierarchy_) {
    component.active_ = true;
    startQueue_.push_back(component.id());
    component.OnEnable();
  }
}

// Works out the object's state again from its own flag and its parent's state; a root counts as
// having an active parent.
void Engine::RefreshActive(GameObject& object) {
  const Transform* parent = object.transform()->parent();
  SetActiveInHierarchy(object, !parent || parent->gameObject()->activeInHierarchy_);
}

// Applies a change of activity to an object and then its descendants, components before children.
// It returns at once when nothing changes, so the subtree is walked only for a real switch. Hooks
// may call back into this method for the same object, which is why the loops test the object's
// current state again instead of relying on `now`.
void Engine::SetActiveInHierarchy(GameObject& object, bool parentActive) {
  // An object being destroyed cannot be switched on again by its own hooks.
  const bool now = object.activeSelf_ && parentActive && !object.destroying_;
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  // Hooks may add components or children; both are handled by index over a fresh size.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (now) {
      if (!object.activeInHierarchy_) break;  // an Awake or OnEnable turned the object off again
      if (!c->awoken_) {
        // Flags are set before the hooks they stand for, here and below, so a nested call sees the
        // hook as already run and does not repeat it.
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->active_ && !c->destroying_ && object.activeInHierarchy_) {
        c->active_ = true;
        // A component that has started before gets OnEnable again on reactivation, but no second
        // Start.
        if (!c->started_) startQueue_.push_back(c->id());
        c->OnEnable();
      }
    } else if (c->active_) {
      if (object.activeInHierarchy_) break;  // an OnDisable turned the object on again
      c->active_ = false;
      c->OnDisable();
    }
  }
  // The children as they are now (hooks may re-parent them), on a stack shared by the nested
  // calls, so activating a tree allocates nothing once the stack has grown.
  const std::vector<Transform*>& children = object.transform()->children_;
  const std::size_t base = activationStack_.size();
  activationStack_.insert(activationStack_.end(), children.begin(), children.end());
  const std::size_t end = activationStack_.size();
  // Nested calls append above `end` and shrink the stack back before returning, so the entries
  // from `base` to `end` survive. They are read by index because the stack may reallocate
  // meanwhile.
  for (std::size_t i = base; i < end; ++i) {
    Transform* child = activationStack_[i];
    // A child that a hook moved elsewhere is skipped. The others get the object's present state,
    // which a hook may have changed since `now` was computed.
    if (child->parent_ == object.transform()) SetActiveInHierarchy(*child->gameObject(), object.activeInHierarchy_);
  }
  activationStack_.resize(base);
}

void Engine::SetComponentEnabled(Component& component, bool value) {
  if (component.enabled_ == value) return;
  component.enabled_ = value;
  // On an inactive object only the flag is kept, and activation reads it later. A component that
  // has not woken is left to the activation loop, so that Awake still comes before OnEnable.
  if (!component.gameObject()->activeInHierarchy_ || !component.awoken_ || component.destroying_) return;
  if (value && !component.active_) {
    component.active_ = true;
    if (!component.started_) startQueue_.push_back(component.id());
    component.OnEnable();
  } else if (!value && component.active_) {
    component.active_ = false;
    component.OnDisable();
  }
}

// ---- Instantiation ----

GameObject* Engine::CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                              std::vector<std::pair<Component*, const Component*>>& copies) {
  GameObject* copy = scene_->NewObject(original.name_, parent);
  copy->components_.reserve(original.components_.size());
  copy->SetTag(original.tag_);
  copy->activeSelf_ = original.activeSelf_;
  Transform* t = copy->transform_;
  const Transform* from = original.transform_;
  t->localPosition_ = from->localPosition_;
  t->localRotation_ = from->localRotation_;
  t->localScale_ = from->localScale_;
  // The pose was written straight into the fields, so the transform has to be told that it
  // changed.
  t->Invalidate();
  map.Add(&original, copy);
  map.Add(from, t);
  for (const auto& c : original.components_) {
    // The new object already has its own transform, whose pose was copied above.
    if (c.get() == from) continue;
    const TypeInfo* type = c->type_;
    if (!type || !type->create) {
      LogWarning("Instantiate: component of \"" + original.name_ + "\" has no registered type and is not copied");
      continue;
    }
    std::unique_ptr<Object> made = type->create();
    auto* component = static_cast<Component*>(made.release());
    // Owner, transform and type are filled in before the component is tracked. Ownership passes
    // from `made` to the object's component list.
    component->owner_ = copy;
    component->transform_ = t;
    component->type_ = type;
    component->enabled_ = c->enabled_;
    copy->components_.push_back(std::unique_ptr<Component>(component));
    scene_->Track(component);
    map.Add(c.get(), component);
    copies.emplace_back(component, c.get());
  }
  for (const Transform* child : from->children_) CloneTree(*child->gameObject(), t, map, copies);
  return copy;
}

void Engine::ActivateNew(GameObject& root) {
  // A root counts as having an active parent, so its own flag decides.
  const Transform* parent = root.transform_->parent();
  SetActiveInHierarchy(root, !parent || parent->gameObject()->activeInHierarchy_);
}

// Copies a tree in four stages: build the objects, copy the fields, set pose and parent, activate.
// Hooks such as Awake must come last, as they may read any field or reference of the copy. Returns
// null when the scene has no room for the whole tree; no partial copy is made.
GameObject* Engine::Instantiate(const GameObject& original, const std::optional<Vec3>& position,
                                const std::optional<Quat>& rotation, Transform* parent) {
  // The limit itself may be reached: the copy is refused only when the sum exceeds it. The warning
  // is given once and again only after a scene has been built.
  if (const std::size_t size = TreeSize(original); scene_->objectCount() + size > kMaxSceneObjects) {
    if (!sceneFullSaid_) {
      sceneFullSaid_ = true;
      LogWarning("Instantiate: a copy of \"" + original.name() + "\" (" + std::to_string(size) + " objects) would take scene \"" +
          scene_->name() + "\" past " + std::to_string(kMaxSceneObjects) + " objects; it and any later copy that would are not made");
    }
    return nullptr;
  }
  if (parent && parent->gameObject()->scene() != scene_.get()) {
    LogWarning("Instantiate: the parent \"" + parent->gameObject()->name() + "\" is not in the scene");
    // The copy is still made, as a root.
    parent = nullptr;
  }
  // The map and the list of copies are kept from one call to the next, so copying a template
  // allocates nothing beyond the new objects; a copy made while one is under way (an apply
  // step that instantiates) uses lists of its own.
  CloneMap ownMap;
  std::vector<std::pair<Component*, const Component*>> ownCopies;
  const bool reuse = !cloning_;
  CloneMap& map = reuse ? cloneMap_ : ownMap;
  std::vector<std::pair<Component*, const Component*>>& copies = reuse ? cloneCopies_ : ownCopies;
  if (reuse) {
    cloning_ = true;
    map.Clear();
    copies.clear();
  }
  GameObject* copy = CloneTree(original, nullptr, map, copies);
  copy->name_ += "(Clone)";
  // A separate pass, because a field may refer to an object that is created later in the tree; by
  // now the map knows all of them.
  for (auto& [target, source] : copies) target->type_->CopyFields(*target, *source, map);
  if (reuse) {
    copies.clear();
    // Released before activation, so an Instantiate called from an Awake can use the shared lists
    // again.
    cloning_ = false;
  }
  Transform* t = copy->transform_;
  if (position || rotation) {
    // The copy has no parent yet, so its local pose is also its world pose and can stand in for
    // whichever half was not given.
    t->SetPositionAndRotation(position.value_or(t->localPosition_), rotation.value_or(t->localRotation_));
  }
  // A pose given is a world pose and is kept under the parent; without one the original's
  // local pose is kept. Re-parenting activates the copy when the parent is active.
  if (parent) t->SetParent(parent, position || rotation);
  // Does nothing when re-parenting has already activated the copy.
  ActivateNew(*copy);
  return copy;
}

// Copies several roots as one set. They share one map, so references from one root's tree into
// another's lead to the copies, and none is activated until all have their fields. Awake can
// therefore find the objects of every root in place.
std::vector<GameObject*> Engine::InstantiateSet(const std::vector<GameObject*>& roots) {
  CloneMap map;
  std::vector<std::pair<Component*, const Component*>> copies;
  std::vector<GameObject*> out;
  out.reserve(roots.size());
  for (const GameObject* root : roots) out.push_back(CloneTree(*root, nullptr, map, copies));
  for (auto& [target, source] : copies) target->type_->CopyFields(*target, *source, map);
  for (GameObject* root : out) ActivateNew(*root);
  return out;
}

// ---- Destruction ----

void Engine::Destroy(Object* target, float delay) {
  if (!target) return;
  GameObject* owner = nullptr;
  if (auto* object = CastTo<GameObject>(target)) {
    owner = object;
  } else if (auto* component = dynamic_cast<Component*>(target)) {
    if (CastTo<Transform>(component)) {
      LogWarning("Destroy: the Transform of \"" + component->name() + "\" cannot be destroyed; destroy the object");
      return;
    }
    owner = component->gameObject();
  }
  if (!owner) {
    LogWarning("Destroy: only scene objects and components can be destroyed");
    return;
  }
  if (owner->scene() != scene_.get()) {
    LogWarning("Destroy: \"" + owner->name() + "\" is a template and cannot be destroyed");
    return;
  }
  // A delay of zero or less, NaN or infinity goes straight to the queue. A delayed target is not
  // marked as leaving, and its due time is in scaled time, so it does not come closer during a
  // pause.
  if (delay > 0.0f && std::isfinite(delay)) {
    delayedDestroys_.push_back({target->id(), clock_.time + delay, delayedOrder_++});
    return;
  }
  destroyQueue_.push_back(target->id());
  if (auto* object = CastTo<GameObject>(target)) {
    object->destroyRequested_ = true;
    objectsLeaving_ = true;
  } else {
    static_cast<Component*>(target)->destroyRequested_ = true;
  }
}

// True when the object or one of its ancestors is marked to go. `objectsLeaving_` spares the walk
// up the tree while no object has been requested.
bool Engine::TreeLeaving(const GameObject* object) const {
  if (!objectsLeaving_) return false;
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    const GameObject* o = t->gameObject();
    if (o->destroyRequested_ || o->destroying_) return true;
  }
  return false;
}

bool Engine::IsDestroyRequested(const Object& target) const {
  if (const auto* object = CastTo<const GameObject>(&target)) return TreeLeaving(object);
  if (const auto* component = dynamic_cast<const Component*>(&target)) return IsDestroyRequested(*component);
  return false;
}

bool Engine::IsDestroyRequested(const Component& component) const {
  // A component is also leaving when its object, or an ancestor of that object, is.
  return component.destroyRequested_ || component.destroying_ || TreeLeaving(component.gameObject());
}

void Engine::ProcessDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<DelayedDestroy> due;
  // Removes entries whose target is already gone, and moves those now due to `due`. The tolerance
  // keeps rounding from postponing one by a frame.
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
    if (!Object::Resolve(d.target)) return true;
    if (d.dueTime > clock_.time + kStepEpsilon) return false;
    due.push_back(d);
    return true;
  });
  // Earliest first, and in order of request for equal times, however many came due in the same
  // frame.
  std::sort(due.begin(), due.end(), [](const DelayedDestroy& a, const DelayedDestroy& b) {
    return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
  });
  for (const DelayedDestroy& d : due) destroyQueue_.push_back(d.target);
}

void Engine::ProcessDestroys() {
  while (!destroyQueue_.empty()) {
    std::vector<ObjectId> batch;
    // Hooks may request more while the batch is walked. Those land in the emptied queue, and the
    // outer loop takes them in the same pass.
    batch.swap(destroyQueue_);
    for (ObjectId id : batch) {
      // An id queued twice, or one whose parent went earlier in the batch, resolves to null and is
      // skipped.
      Object* o = Object::Resolve(id);
      if (!o) continue;
      if (auto* object = CastTo<GameObject>(o)) {
        if (!object->destroying_) DestroyObjectNow(*object);
      } else if (auto* component = dynamic_cast<Component*>(o)) {
        // A component of an object under destruction is left to that object's own pass, which
        // gives it its hooks.
        if (!component->destroying_ && !component->gameObject()->destroying_) DestroyComponentNow(*component);
      }
    }
  }
  // Every object queued is gone now, unless this runs within a destruction's own hooks.
  if (destroyingDepth_ == 0) objectsLeaving_ = false;
}

// Takes the tree down in separate passes: mark everything, run every OnDisable, run every
// OnDestroy, then free. Nothing is freed until the last hook has returned, so hooks may still
// reach the other objects of the tree.
void Engine::DestroyObjectNow(GameObject& object) {
  std::vector<GameObject*> tree;
  auto collect = [&tree](auto& self, GameObject& o) -> void {
    tree.push_back(&o);
    for (Transform* child : o.transform()->children_) self(self, *child->gameObject());
  };
  collect(collect, object);
  // Needed because requests from scene unloading, the engine's destructor or a delay set no mark;
  // `TreeLeaving` would otherwise answer false during the hooks.
  objectsLeaving_ = true;
  ++destroyingDepth_;
  for (GameObject* o : tree) {
    o->destroying_ = true;
    // Marked before the first hook, so no hook can enable a component of this tree again.
    for (auto& c : o->components_) c->destroying_ = true;
  }
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->active_) continue;
      c->active_ = false;
      c->OnDisable();
    }
    o->activeInHierarchy_ = false;
  }
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // A component on an object that was never active has not woken and gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
    }
  --destroyingDepth_;
  scene_->FreeTree(&object);
}

// The same order for a single component. The reference is dead after the last line.
void Engine::DestroyComponentNow(Component& component) {
  component.destroying_ = true;
  if (component.active_) {
    component.active_ = false;
    component.OnDisable();
  }
  if (component.awoken_) component.OnDestroy();
  scene_->FreeComponent(&component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->scene() != scene_.get()) return;
  // The mark goes on the root, since a scene change decides root by root; the whole tree around
  // `object` is kept.
  object->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

// ---- Scene loading ----

void Engine::LoadScene(std::string name) {
  if (sceneSource_ && !sceneSource_->FindSceneRoots(name)) {
    LogWarning("LoadScene: there is no scene \"" + name + "\"");
    return;
  }
  pendingScene_ = std::move(name);
}

void Engine::DoSceneLoad() {
  std::string name = std::move(*pendingScene_);
  // Cleared before building, so a load requested by a hook of the new scene is kept for the next
  // frame.
  pendingScene_.reset();
  const std::vector<GameObject*>* roots = sceneSource_ ? sceneSource_->FindSceneRoots(name) : nullptr;
  if (!roots) {
    LogWarning("LoadScene: there is no scene \"" + name + "\"");
    return;
  }
  BuildScene(name, *roots);
}

// Loads at once instead of at the end of a frame, and gives the phase back afterwards. On an
// unknown name the present scene stays untouched.
bool Engine::LoadSceneNow(std::string name) {
  const std::vector<GameObject*>* roots = sceneSource_ ? sceneSource_->FindSceneRoots(name) : nullptr;
  if (!roots) {
    LogWarning("LoadScene: there is no scene \"" + name + "\"");
    return false;
  }
  const EnginePhase before = phase_;
  BuildScene(name, *roots);
  phase_ = before;
  return true;
}

// Replaces the scene's contents, keeping roots marked to survive. The old objects go completely,
// hooks included, before the new ones are made, and systems are told before the first step and
// after the new objects have woken. The last pass handles what Awake, OnEnable or the systems
// asked to destroy.
void Engine::BuildScene(const std::string& name, const std::vector<GameObject*>& roots) {
  phase_ = EnginePhase::SceneLoad;
  ForEachSystem(&EngineSystem::OnSceneUnloading);
  for (GameObject* root : scene_->GetRootGameObjects())
    if (!root->dontDestroyOnLoad_) destroyQueue_.push_back(root->id());
  ProcessDestroys();
  scene_->Compact();
  scene_->SetName(name);
  sceneFullSaid_ = false;
  InstantiateSet(roots);
  ForEachSystem(&EngineSystem::OnSceneLoaded);
  ProcessDestroys();
}

// Sets the flag first, so hooks can already see it, then tells each woken component on an active
// object. By index, because a hook may add components.
void Engine::Quit() {
  quitting_ = true;
  for (std::size_t i = 0; i < scene_->all_.size(); ++i) {
    Component* c = scene_->all_[i];
    if (c && c->awoken_ && c->gameObject()->activeInHierarchy()) c->OnApplicationQuit();
  }
}

// ---- Free functions ----

GameObject* Instantiate(const GameObject& original) {
  Engine* e = Engine::Current();
  return e ? e->Instantiate(original) : nullptr;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (instantiateInWorldSpace) {
    // The original's world pose is passed on, so the copy keeps it under the parent. Without the
    // flag the local pose is kept, and the copy moves with the parent.
    return e->Instantiate(original, original.transform()->position(), original.transform()->rotation(), parent);
  }
  return e->Instantiate(original, std::nullopt, std::nullopt, parent);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  Engine* e = Engine::Current();
  return e ? e->Instantiate(original, position, rotation, parent) : nullptr;
}

Component* MatchingComponent(const Component& original, GameObject* copy) {
  if (!copy) return nullptr;
  const auto& from = original.gameObject()->components();
  const auto& to = copy->components();
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (from[i].get() == &original) return to[i].get();
  return nullptr;
}

void Destroy(Object* target, float delay) {
  if (Engine* e = Engine::Current()) e->Destroy(target, delay);
}

void DontDestroyOnLoad(GameObject* object) {
  if (Engine* e = Engine::Current()) e->DontDestroyOnLoad(object);
}

void SceneManager::LoadScene(std::string name) {
  if (Engine* e = Engine::Current()) e->LoadScene(std::move(name));
}

std::string SceneManager::GetActiveSceneName() {
  Engine* e = Engine::Current();
  return e ? e->activeSceneName() : std::string();
}

}  // namespace platform
