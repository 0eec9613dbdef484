/*
 * Builds scene objects, keeps their components and active state, and looks them up by name or tag.
 * The constructor puts the Transform first in the component list; components added later go
 * through AttachComponent, which sets their back pointers before the scene and engine hear of
 * them. An active change goes to the engine when the scene has one, and otherwise is carried down
 * the transform tree here. Lookups search the current engine's scene, return only objects active
 * in the hierarchy, and find nothing when no engine is current.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  auto owned = std::make_unique<Transform>();
  owned->owner_ = this;
  // The Transform points to itself, so transform_ is set on it as on any other component.
  owned->transform_ = owned.get();
  owned->type_ = &scene.registry().FindOrAdd<Transform>();
  transform_ = owned.get();
  components_.push_back(std::move(owned));
}

GameObject::~GameObject() {
  // Components go in reverse order, the transform last.
  while (!components_.empty()) components_.pop_back();
}

bool GameObject::isTemplate() const { return scene_->isTemplates(); }

const Registry& GameObject::registry() const { return scene_->registry(); }
Registry& GameObject::registry() { return scene_->registry(); }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // A root has no parent to hold it inactive, so it counts as having an active one.
  const bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy_;
  if (Engine* engine = scene_->engine()) {
    engine->RefreshActive(*this);
  } else {
    RefreshTemplateActive(parentActive);
  }
}

void GameObject::RefreshTemplateActive(bool parentActive) {
  // With the parent off, a child whose own flag is true still becomes inactive here; its own flag
  // is untouched, so it returns with the parent.
  activeInHierarchy_ = activeSelf_ && parentActive;
  for (Transform* child : transform_->children_) child->gameObject()->RefreshTemplateActive(activeInHierarchy_);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component* raw = component.get();
  // These three are set before Track and OnComponentAttached, which may already need the owner and
  // type.
  raw->owner_ = this;
  raw->transform_ = transform_;
  raw->type_ = type;
  components_.push_back(std::move(component));
  scene_->Track(raw);
  if (Engine* engine = scene_->engine()) engine->OnComponentAttached(*raw);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.isComponent || !type.create || type.cppType == typeid(Transform)) return nullptr;
  std::unique_ptr<Object> made = type.create();
  auto* component = dynamic_cast<Component*>(made.get());
  if (!component) return nullptr;
  // Ownership leaves `made` before the new unique_ptr takes the same object, or it would be
  // deleted twice. When the cast fails, `made` still frees it.
  made.release();
  AttachComponent(std::unique_ptr<Component>(component), &type);
  return component;
}

namespace {
Scene* ActiveScene() {
  Engine* engine = Engine::Current();
  return engine ? &engine->scene() : nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  Scene* scene = ActiveScene();
  if (!scene) return nullptr;
  const auto slash = name.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& o : scene->objects_)
      if (o && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
  }
  const std::string_view rootName = name.substr(0, slash);
  for (const auto& o : scene->objects_) {
    // For "Canvas/Panel", each root named "Canvas" is asked for "Panel"; a root without an active
    // match does not end the search, so a later root of that name can still answer.
    if (!o || o->transform_->parent() || o->name_ != rootName) continue;
    Transform* found = o->transform_->Find(name.substr(slash + 1));
    if (found && found->gameObject()->activeInHierarchy_) return found->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  Tag known;
  return Tag::Find(tag, known) ? FindWithTag(known) : nullptr;
}

GameObject* GameObject::FindWithTag(Tag tag) {
  Scene* scene = ActiveScene();
  if (!scene) return nullptr;
  if (tag == Tag()) {
    for (const auto& o : scene->objects_)
      if (o && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
  }
  for (GameObject* o : scene->TaggedObjects(tag))
    if (o->activeInHierarchy_) return o;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  Tag known;
  return Tag::Find(tag, known) ? FindGameObjectsWithTag(known) : std::vector<GameObject*>{};
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(Tag tag) {
  std::vector<GameObject*> out;
  Scene* scene = ActiveScene();
  if (!scene) return out;
  if (tag == Tag()) {
    for (const auto& o : scene->objects_)
      if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
  }
  for (GameObject* o : scene->TaggedObjects(tag))
    if (o->activeInHierarchy_) out.push_back(o);
  return out;
}

void GameObject::SetTag(Tag tag) {
  if (tag == tag_) return;
  // Runs while tag_ still holds the old tag, because Retag is given both the old and the new one.
  scene_->Retag(*this, tag_, tag);
  tag_ = tag;
}

}  // namespace platform
