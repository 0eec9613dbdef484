/*
 * Copies an object tree in two passes. CopyNode first builds the objects and components, noting
 * each original and its copy in a CloneMap; CopyTemplateInto then fills in the component fields.
 * The fields must wait, because one may refer to an object later in the tree, whose copy has to be
 * in the map before the reference can be remapped.
 */
#include "platform/data/TemplateCopy.h"

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {
namespace {

std::string CopyNode(GameObject& target, const GameObject& source, CloneMap& map,
                     std::vector<std::pair<Component*, const Component*>>& copies) {
  target.SetName(source.name());
  target.SetTag(source.tag());
  target.SetActive(source.activeSelf());
  Transform* to = target.transform();
  const Transform* from = source.transform();
  to->SetLocalPosition(from->localPosition());
  to->SetLocalRotation(from->localRotation());
  to->SetLocalScale(from->localScale());
  map.Add(&source, &target);
  map.Add(from, to);
  for (const auto& original : source.components()) {
    // The target already has its transform, posed and mapped above, so it must not be added again.
    if (original.get() == from) continue;
    const TypeInfo* type = original->type();
    Component* made = type ? AddComponentOfType(target, *type) : nullptr;
    if (!made) {
      return "a component of \"" + source.name() + "\" (" + (type ? type->name : std::string("unregistered")) +
             ") cannot be created";
    }
    made->SetEnabled(original->enabled());
    map.Add(original.get(), made);
    copies.emplace_back(made, original.get());
  }
  for (int i = 0; i < from->childCount(); ++i) {
    const GameObject& child = *from->GetChild(i)->gameObject();
    GameObject* node = target.scene()->CreateGameObject(child.name(), to);
    std::string error = CopyNode(*node, child, map, copies);
    // The first error stops the walk at each level, leaving the nodes built so far in place.
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace

Component* AddComponentOfType(GameObject& object, const TypeInfo& type) {
  if (!object.isTemplate()) return nullptr;
  return object.AddComponent(type);
}

std::string CopyTemplateInto(GameObject& target, const GameObject& source) {
  if (!target.isTemplate()) return "the copy must go into the template store";
  // With the target inside the source, the walk would reach the target as a source child and keep
  // descending into the copies it had just added.
  if (target.transform()->IsChildOf(source.transform())) return "a tree cannot be copied into itself";
  CloneMap map;
  std::vector<std::pair<Component*, const Component*>> copies;
  std::string error = CopyNode(target, source, map, copies);
  if (!error.empty()) return error;
  for (auto& [copy, original] : copies) copy->type()->CopyFields(*copy, *original, map);
  return {};
}

}  // namespace platform
