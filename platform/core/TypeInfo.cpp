/*
 * Puts the descriptions of registered types to use: looks up fields and actions by name, words a
 * field's kind for messages, checks that an object carries the components a type needs, and copies
 * one object's fields to another. The lookups are linear and return pointers into the vectors, so
 * those must not grow while a result is held.
 */
#include "platform/core/TypeInfo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

std::string FieldInfo::Describe() const {
  std::string single;
  switch (kind) {
    case FieldKind::Bool: single = "boolean"; break;
    case FieldKind::Int: single = "integer"; break;
    case FieldKind::Float: single = "number"; break;
    case FieldKind::String: single = "text"; break;
    case FieldKind::Vec2: single = "[x, y]"; break;
    case FieldKind::Vec3: single = "[x, y, z]"; break;
    case FieldKind::Vec4: single = "[x, y, z, w]"; break;
    case FieldKind::Rgba: single = "colour [r, g, b, a]"; break;
    case FieldKind::Quat: single = "rotation [x, y, z] in degrees"; break;
    case FieldKind::Enum: single = "enumeration value"; break;
    case FieldKind::Ref: single = "reference to " + refTypeName; break;
    case FieldKind::Struct: single = "table of " + (structType ? structType->name : std::string("fields")); break;
  }
  return isList ? "a list of " + single : single;
}

std::string TypeInfo::MissingSibling(const GameObject& object) const {
  // The first need without a match is reported, in the order of the needs list. The matches
  // function is called without a null test, so each entry must set it.
  for (const NeededSibling& need : needs) {
    bool found = false;
    for (const auto& c : object.components())
      if (need.matches(*c)) found = true;
    if (!found) return "needs component " + need.typeName + " on the same object";
  }
  return {};
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const ActionInfo* TypeInfo::FindAction(std::string_view actionName) const {
  for (const ActionInfo& a : actions)
    if (a.name == actionName) return &a;
  return nullptr;
}

void TypeInfo::CopyFields(Object& target, const Object& source, const CloneMap& map) const {
  // Fields go first because the apply step judges the values together.
  for (const FieldInfo& f : fields) f.copy(&target, &source, map);
  if (!apply) return;
  // A template changed from code may hold values its table refuses; the copy keeps the safe
  // values the apply step leaves and says why.
  const std::string why = apply(&target);
  if (why.empty()) return;
  // Assets have no game object to name, so the message then carries only the type name.
  const auto* component = dynamic_cast<const Component*>(&target);
  LogWarning(name + (component ? " on \"" + component->gameObject()->name() + "\"" : std::string()) + ": " + why);
}

}  // namespace platform
