/*
 * Connects the checked setters to a type's field table: one function finds the entry whose rules
 * apply, the other words the log line when a value is refused or clamped.
 */
#include "platform/core/Fields.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {
namespace fields {

// The type must match exactly: a double offered for a float field gets null, and the setters then
// store the value without testing it.
const FieldInfo* SetterField(const TypeInfo& table, std::string_view fieldName, const std::type_info& valueType) {
  const FieldInfo* field = table.FindField(fieldName);
  if (field && field->rules && field->valueType && *field->valueType == valueType) return field;
  LogWarning(table.name + ": a setter names field \"" + std::string(fieldName) + "\", which its table " +
      (field ? "holds with another value type" : "does not have") + "; the value is taken unchecked");
  return nullptr;
}

void LogSetter(const Object& self, const TypeInfo& table, std::string_view fieldName, const std::string& what) {
  const auto* component = dynamic_cast<const Component*>(&self);
  const std::string owner = component && component->gameObject() ? " on \"" + component->gameObject()->name() + "\"" : "";
  LogWarning(table.name + owner + ": field \"" + std::string(fieldName) + "\": " + what);
}

}  // namespace fields
}  // namespace platform
