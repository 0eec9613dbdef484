/*
 * Creates and frees a scene's objects and keeps the lists that find components and tagged objects
 * quickly. Each object and component remembers its index in every list that holds it, so removal
 * writes a null there instead of searching or shifting. These holes are counted, and `Compact`
 * later squeezes them out and renumbers what is left. Tag lists work differently: they hold no
 * nulls and stay sorted by `sceneIndex_`.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <utility>

#include "platform/core/Registry.h"

namespace platform {

Scene::Scene(Registry& registry, Kind kind, std::string name, Engine* engine)
    : registry_(registry), kind_(kind), name_(std::move(name)), engine_(kind == Kind::Live ? engine : nullptr) {}

Scene::~Scene() {
  // Children before parents is not needed: destructors never touch the hierarchy.
  objects_.clear();
}

// The index is taken before the push, so it is the object's own position. `objectCount_` is kept
// separately because `objects_.size()` also counts holes. A parented object becomes the last
// child.
GameObject* Scene::NewObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = owned.get();
  raw->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  ++objectCount_;
  if (parent) parent->AttachChild(raw->transform(), parent->childCount());
  return raw;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  GameObject* object = NewObject(std::move(name), parent);
  // A new object under an inactive parent starts inactive in the hierarchy; a root starts active.
  object->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy();
  return object;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::GetAllGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}


// Each slot is the list's size just before the push. A component without a type entry still joins
// `all_` and its exact-type list, but neither per-frame list.
void Scene::Track(Component* component) {
  component->slotAll_ = all_.size();
  all_.push_back(component);
  std::vector<Component*>& sameType = exactType_[&typeid(*component)];
  component->slotType_ = sameType.size();
  sameType.push_back(component);
  const TypeInfo* type = component->type();
  if (type && type->hasUpdate) {
    component->slotUpdate_ = updaters_.size();
    updaters_.push_back(component);
  }
  if (type && type->hasFixedUpdate) {
    component->slotFixed_ = fixedUpdaters_.size();
    fixedUpdaters_.push_back(component);
  }
}

// Nulls the entries in place, so a walk in progress keeps its positions. A component with only an
// update hook leaves three holes: `all_`, `updaters_` and its exact-type list. Resetting the slots
// makes a second call do nothing.
void Scene::Untrack(Component* component) {
  for (auto [list, slot] : {std::pair{&all_, component->slotAll_}, std::pair{&updaters_, component->slotUpdate_},
                            std::pair{&fixedUpdaters_, component->slotFixed_}}) {
    if (slot == Component::kNoSlot) continue;
    (*list)[slot] = nullptr;
    ++holes_;
  }
  if (component->slotType_ != Component::kNoSlot) {
    exactType_[&typeid(*component)][component->slotType_] = nullptr;
    ++holes_;
  }
  component->slotAll_ = component->slotUpdate_ = component->slotFixed_ = component->slotType_ = Component::kNoSlot;
}

void Scene::FreeComponent(Component* component) {
  GameObject* owner = component->gameObject();
  // Must come before the erase, which destroys the component: the slots and the dynamic type are
  // read from the live object.
  Untrack(component);
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [component](const auto& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
}

// Frees depth first, last child first. Each child detaches itself from its parent, which is what
// shrinks `childCount` and ends the loop. `object` is dangling once this returns.
void Scene::FreeTree(GameObject* object) {
  Transform* t = object->transform();
  while (t->childCount() > 0) FreeTree(t->GetChild(t->childCount() - 1)->gameObject());
  if (t->parent()) t->parent()->DetachChild(t);
  for (const auto& c : object->components_)
    if (c.get() != t) Untrack(c.get());
  // Has to precede the reset: the tag list is searched by the object's `sceneIndex_`, and a
  // pointer left there would outlive the object.
  Retag(*object, object->tag_, Tag());
  objects_[object->sceneIndex_].reset();
  --objectCount_;
  ++holes_;
}

void Scene::Compact() {
  // Squeezing renumbers every entry behind the first hole, which touches most of the scene's
  // objects and components: it waits until an eighth of the entries are holes, so a frame
  // that destroys a few components (a burst block's trigger) does not pay for the scene.
  const std::size_t entries = objects_.size() + 2 * all_.size() + updaters_.size() + fixedUpdaters_.size();
  // `all_` counts twice because the exact-type lists together mirror it. With 100 objects, 200
  // components, 50 updaters and 10 fixed updaters there are 560 entries, so 69 holes wait and 70
  // are squeezed.
  if (holes_ == 0 || holes_ * 8 < entries) return;
  holes_ = 0;
  std::erase(objects_, nullptr);
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
  auto squeeze = [](std::vector<Component*>& list, std::size_t Component::*slot) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = i;
  };
  squeeze(all_, &Component::slotAll_);
  squeeze(updaters_, &Component::slotUpdate_);
  squeeze(fixedUpdaters_, &Component::slotFixed_);
  for (auto& [type, list] : exactType_) squeeze(list, &Component::slotType_);
}

// The list can reallocate when `Track` adds a component of the same class, so a caller that may
// cause this should walk it by index.
const std::vector<Component*>& Scene::ComponentsOfExactType(const std::type_info& type) const {
  static const std::vector<Component*> kNone;
  const auto it = exactType_.find(&type);
  return it == exactType_.end() ? kNone : it->second;
}

// The reference must not be held across a `Retag`, which may shift the list's entries or, for a
// higher tag number, move the lists themselves.
const std::vector<GameObject*>& Scene::TaggedObjects(Tag tag) const {
  static const std::vector<GameObject*> kNone;
  return tag.number() < tagged_.size() ? tagged_[tag.number()] : kNone;
}

// `Tag()` means untagged and has no list, so passing it as `to` only removes. Adding an object
// with index 7 to a list holding indices 2, 5 and 9 puts it between 5 and 9.
void Scene::Retag(GameObject& object, Tag from, Tag to) {
  // Objects keep their creation order in `objects_` (`Compact` squeezes without reordering),
  // so each list stays sorted by `sceneIndex_` and an object is found by halving.
  const auto before = [](const GameObject* o, std::size_t index) { return o->sceneIndex_ < index; };
  if (from != Tag() && from.number() < tagged_.size()) {
    std::vector<GameObject*>& list = tagged_[from.number()];
    const auto it = std::lower_bound(list.begin(), list.end(), object.sceneIndex_, before);
    if (it != list.end() && *it == &object) list.erase(it);
  }
  if (to != Tag()) {
    if (to.number() >= tagged_.size()) tagged_.resize(to.number() + 1);
    std::vector<GameObject*>& list = tagged_[to.number()];
    list.insert(std::lower_bound(list.begin(), list.end(), object.sceneIndex_, before), &object);
  }
}

}  // namespace platform
