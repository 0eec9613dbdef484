#pragma once
// What the engine knows of one type: its fields (kind, use, rules, how to copy and assign
// each), its named actions, its apply step and the components and scene objects it needs.
// `Fields<T>` (platform/core/Fields.h) fills it from the type's `Describe`.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/CloneMap.h"
#include "platform/core/FieldRules.h"
#include "platform/core/FieldValue.h"

namespace platform {

class Component;
class GameObject;

/// The value kind of a field, for data files and messages.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Rgba, Quat, Enum, Ref, Struct };

/// How a field takes part.
enum class FieldUse {
  Designer,  ///< set from data and copied by Instantiate
  Runtime,   ///< copied by Instantiate, not settable from data (state filled at creation)
};

struct TypeInfo;

/// One described field. `copy` and `assign` take the address of the described object: the
/// Object for components and assets, the record itself for records.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  bool isList = false;
  FieldUse use = FieldUse::Designer;
  /// For references: the held class and its name ("Transform", "Level").
  const std::type_info* refType = nullptr;
  std::string refTypeName;
  /// For enums: value names accepted in data besides the numbers.
  std::vector<std::pair<std::string, int>> enumNames;
  /// For records: the record type's fields.
  const TypeInfo* structType = nullptr;
  /// Copies the field from `source` to `target` (same type), remapping references.
  std::function<void(void* target, const void* source, const CloneMap& map)> copy;
  /// Sets the field from a data value; returns an empty text or the reason it does not fit
  /// (a wrong kind, a value outside the field's range or refused by its check). A refused
  /// value leaves the field as it was.
  std::function<std::string(void* target, const FieldValue& value)> assign;
  /// The field's bounds and checks (never null for a field made by `Fields`).
  std::shared_ptr<FieldRules> rules;
  /// The C++ type `rules` tests: the member's type, or a list's element type.
  const std::type_info* valueType = nullptr;

  /// "an integer", "a list of references to Transform", ... for messages.
  std::string Describe() const;
  /// The stated bounds ("0..1", "at least 0"; empty: any value of the kind).
  std::string RangeText() const { return rules ? rules->range.Text() : std::string(); }
};

/// A component type that must sit on the same object as the one that states it.
struct NeededSibling {
  std::string typeName;  ///< for messages ("PanelManager")
  bool (*matches)(const Component& candidate) = nullptr;
};

/// An object the scene must hold for a component of this type to work: found by `name`
/// as `GameObject::Find` finds it (a plain name anywhere in the scene, "A/B" from a root
/// named A), with a component of `typeName` on it when one is given.
struct NeededObject {
  std::string name;
  std::string typeName;  ///< empty: any object of that name
  bool (*matches)(const Component& candidate) = nullptr;
};

/// A named action: a member function without arguments.
struct ActionInfo {
  std::string name;
  std::function<void(Object&)> call;
};

/// Everything the engine knows of one registered type.
struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  bool isComponent = false;
  /// For asset types: the folder under assets/ whose files are assets of this type
  /// ("materials"); empty for components and records.
  std::string assetFolder;
  /// Creates a fresh instance (components and asset types).
  std::function<std::unique_ptr<Object>()> create;
  std::vector<FieldInfo> fields;
  std::vector<ActionInfo> actions;
  /// Called once all fields are set, after a data load or a copy (validation of values
  /// together, rebuilds). Returns an empty text, or the reason the combination is refused:
  /// a data load fails with it, a copy logs it. A refusing apply leaves safe values behind.
  std::function<std::string(void*)> apply;
  /// Components that must sit on the same object (`Fields::Needs<T>()`); checked when a
  /// template or scene file loads.
  std::vector<NeededSibling> needs;
  /// Objects the scene must hold (`Fields::NeedsObject("Canvas")`); checked when a scene
  /// file loads, for its own components and those of the templates copied into it.
  std::vector<NeededObject> needsObjects;
  /// Takes data keys that are not fields (for open-ended tables such as named colours);
  /// returns an empty text or the reason. Null: unknown keys are errors.
  std::function<std::string(Object& target, const std::string& key, const FieldValue& value)> extra;
  /// Which hooks the type overrides, so the engine calls only those.
  bool hasUpdate = false;
  bool hasFixedUpdate = false;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const ActionInfo* FindAction(std::string_view actionName) const;
  /// Copies every field from `source` to `target`, then `apply` (a refusal is logged).
  void CopyFields(Object& target, const Object& source, const CloneMap& map) const;
  /// Empty when `object` carries every component of `needs`, else "needs component X on
  /// the same object" for the first one missing.
  std::string MissingSibling(const GameObject& object) const;
};

}  // namespace platform
