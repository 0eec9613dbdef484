/*
 * Turns data values into field members, reporting a refusal as text and success as an empty
 * string. The header's templates pick a branch by member type and call in here for the shared
 * work: finding the object behind a reference, checking numbers and choices, and filling or
 * copying records through their field tables. Each level prefixes an error on its way out, so the
 * final text leads to the refused value.
 */
#include "platform/core/FieldConversion.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace platform {
namespace fields {

// Gives null for a null target and for anything that is neither a GameObject nor a Component;
// callers turn that into their message.
GameObject* OwnerOf(Object* target) {
  if (auto* object = dynamic_cast<GameObject*>(target)) return object;
  if (auto* component = dynamic_cast<Component*>(target)) return component->gameObject();
  return nullptr;
}

std::string LinkToObject(Object* target, Object*& out) {
  out = OwnerOf(target);
  return out ? std::string() : "the reference is not a scene object";
}

std::string LinkToTransform(Object* target, Object*& out) {
  GameObject* owner = OwnerOf(target);
  if (!owner) return "the reference is not a scene object";
  out = owner->transform();
  return {};
}

std::string MissingComponent(const GameObject& owner, const std::string& typeName) {
  return "object " + QuoteForMessage(owner.name(), 64) + " has no " + typeName + " component";
}

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // `__cxa_demangle` allocates its result with malloc, so the name is copied before the buffer is
  // freed.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Drop namespaces and template arguments' namespaces alike: "game::flow::GameManager" -> "GameManager".
  const auto lt = name.find('<');
  const auto colon = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

std::string TestChoice(double number, const std::vector<std::pair<std::string, int>>& names, bool flags,
                       double lowest, double highest) {
  // Checked before the cast below, since casting a double that the integer cannot hold is
  // undefined.
  const bool representable = number >= lowest && number <= highest;
  if (names.empty()) return representable ? std::string() : ShowNumber(number) + " is out of range";
  if (representable) {
    const auto value = static_cast<long long>(number);
    if (flags) {
      long long all = 0;
      for (const auto& entry : names) all |= entry.second;
      // With names for 1, 2 and 4 the mask is 7: 5 passes, 8 leaves a bit over and is refused, 0
      // passes.
      if ((value & ~all) == 0) return {};
    } else {
      for (const auto& entry : names)
        if (entry.second == value) return {};
    }
  }
  std::string choices;
  for (const auto& [name, value] : names) {
    if (!choices.empty()) choices += ", ";
    choices += name + " (" + std::to_string(value) + ")";
  }
  return ShowNumber(number) + (flags ? " is not a combination of " : " is not one of ") + choices;
}

std::string AssignNumber(const FieldValue& value, double& out) {
  const double* d = value.AsNumber();
  if (!d) return std::string("expected a number, found ") + value.KindName();
  if (!std::isfinite(*d)) return "the number is not finite";
  out = *d;
  return {};
}

// With `minimum` 3 and `count` 4, a list of three leaves out[3] untouched; `Assign` relies on this
// to keep a colour's preset alpha of 1.
std::string AssignFloats(const FieldValue& value, float* out, int count, int minimum) {
  const FieldValue::List* list = value.AsList();
  const auto size = list ? static_cast<int>(list->size()) : -1;
  if (!list || size < minimum || size > count) {
    std::string want = minimum == count ? std::to_string(count) : std::to_string(minimum) + " or " + std::to_string(count);
    return "expected a list of " + want + " numbers, found " + (list ? "a list of " + std::to_string(size) : std::string(value.KindName()));
  }
  for (int i = 0; i < size; ++i) {
    double d = 0;
    std::string error = AssignNumber((*list)[static_cast<std::size_t>(i)], d);
    if (error.empty() && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      error = "the number is out of range";  // a float would hold infinity
    }
    if (!error.empty()) return "element " + std::to_string(i) + ": " + error;
    out[i] = static_cast<float>(d);
  }
  return {};
}

Quat EulerDegrees(float x, float y, float z) { return Euler(x, y, z); }

// Stops at the first refused entry, leaving earlier ones in `target`; `Assign` therefore fills a
// fresh record and moves it into the member only on success. Fields without an entry keep their
// values.
std::string AssignRecord(void* target, const TypeInfo& type, const FieldValue& value) {
  const FieldValue::Map* map = value.AsMap();
  if (!map) return std::string("expected a table of ") + type.name + " fields, found " + value.KindName();
  for (const auto& [key, item] : *map) {
    const FieldInfo* field = type.FindField(key);
    if (!field) return "unknown field " + QuoteForMessage(key, 64) + " of " + type.name;
    if (field->use != FieldUse::Designer) return "field " + QuoteForMessage(key, 64) + " of " + type.name + " is not set from data";
    std::string error = field->assign(target, item);
    if (!error.empty()) return key + ": " + error;
  }
  // Runs after the last entry, so that it sees the fields together.
  return type.apply ? type.apply(target) : std::string();
}

// Copies each described field, whatever its `use`. With no result to return, a refusal by `apply`
// is only logged.
void CopyRecord(void* target, const void* source, const TypeInfo& type, const CloneMap& map) {
  for (const FieldInfo& f : type.fields) f.copy(target, source, map);
  if (!type.apply) return;
  const std::string why = type.apply(target);
  if (!why.empty()) LogWarning(type.name + ": " + why);
}

}  // namespace fields
}  // namespace platform
