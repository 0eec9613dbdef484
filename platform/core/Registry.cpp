#include "platform/core/Registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/CharConv.h"
#include "platform/math/Mathf.h"
#include "platform/math/Text.h"

namespace platform {

const char* FieldValue::KindName() const {
  switch (data.index()) {
    case 0: return "null";
    case 1: return "a boolean";
    case 2: return "a number";
    case 3: return "a text";
    case 4: return "a reference";
    case 5: return "a list";
    default: return "a table";
  }
}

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

std::string FieldRange::Text() const {
  using fields::ShowNumber;
  if (min && max && !minOpen && !maxOpen) return ShowNumber(*min) + ".." + ShowNumber(*max);
  std::string low = min ? (minOpen ? "above " : "at least ") + ShowNumber(*min) : std::string();
  std::string high = max ? (maxOpen ? "below " : "at most ") + ShowNumber(*max) : std::string();
  if (!low.empty() && !high.empty()) return low + " and " + high;
  return low + high;
}

std::string FieldRange::Test(double value) const {
  const bool fits = std::isfinite(value) && !(min && (minOpen ? value <= *min : value < *min)) &&
                    !(max && (maxOpen ? value >= *max : value > *max));
  if (fits) return {};
  return "must be " + (min || max ? Text() : std::string("a finite number")) + ", found " + fields::ShowNumber(value);
}

bool FieldRange::Clamp(double& value) const {
  if (!std::isfinite(value)) return false;
  double result = value;
  if (min && result <= *min && (minOpen || result < *min)) {
    if (minOpen) return false;
    result = *min;
  }
  if (max && result >= *max && (maxOpen || result > *max)) {
    if (maxOpen) return false;
    result = *max;
  }
  value = result;
  return true;
}

std::string TypeInfo::MissingSibling(const GameObject& object) const {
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

const CloneMap::Entry* CloneMap::Find(const Object* original) const {
  if (!sorted_) {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.original != b.original ? std::less<const Object*>()(a.original, b.original) : a.order < b.order;
    });
    sorted_ = true;
  }
  // The last pair of `original`: the one added last.
  auto after = std::upper_bound(entries_.begin(), entries_.end(), original, [](const Object* key, const Entry& e) {
    return std::less<const Object*>()(key, e.original);
  });
  if (after == entries_.begin()) return nullptr;
  const Entry& last = *(after - 1);
  return last.original == original ? &last : nullptr;
}

void TypeInfo::CopyFields(Object& target, const Object& source, const CloneMap& map) const {
  for (const FieldInfo& f : fields) f.copy(&target, &source, map);
  if (!apply) return;
  // A template changed from code may hold values its table refuses; the copy keeps the safe
  // values the apply step leaves and says why.
  const std::string why = apply(&target);
  if (why.empty()) return;
  const auto* component = dynamic_cast<const Component*>(&target);
  Log(name + (component ? " on \"" + component->gameObject()->name() + "\"" : std::string()) + ": " + why);
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::TypeOf(const Object& object) const { return Find(typeid(object)); }

const TypeInfo* Registry::FindAssetFolder(std::string_view folder) const {
  for (const auto& t : types_)
    if (!t->assetFolder.empty() && t->assetFolder == folder) return t.get();
  return nullptr;
}

std::vector<const TypeInfo*> Registry::All() const {
  std::vector<const TypeInfo*> out;
  out.reserve(types_.size());
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

Registry::Registry() {
  static std::atomic<std::uint64_t> made{0};
  serial_ = ++made;
}

const TypeInfo& Registry::Insert(std::unique_ptr<TypeInfo> info) {
  const TypeInfo* raw = info.get();
  byType_.emplace(raw->cppType, raw);
  // A name used twice keeps its first type; the second is reachable by C++ type only.
  byName_.emplace(raw->name, raw);
  types_.push_back(std::move(info));
  return *raw;
}

namespace fields {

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
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Drop namespaces and template arguments' namespaces alike: "game::flow::GameManager" -> "GameManager".
  const auto lt = name.find('<');
  const auto colon = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

std::string ShowNumber(double value) {
  // The fewest digits that give the number back, as the member holds it: a float member's
  // 1e20 is 1.00000002e20 as a double but reads "1e+20"; 2147483647 keeps all its digits.
  char shortest[40];
  const bool isFloat = std::isfinite(value) && static_cast<double>(static_cast<float>(value)) == value;
  const auto written = isFloat ? ToCharsScientific(shortest, shortest + sizeof shortest, static_cast<float>(value))
                               : ToCharsScientific(shortest, shortest + sizeof shortest, value);
  if (written.ec != std::errc()) return "nan";
  int digits = 0;
  for (const char* c = shortest; c < written.ptr && *c != 'e'; ++c) digits += (*c >= '0' && *c <= '9') ? 1 : 0;
  *written.ptr = '\0';
  char text[48];
  std::snprintf(text, sizeof text, "%.*g", std::max(digits, 9), std::strtod(shortest, nullptr));
  return text;
}

std::string ShowValue(float value) { return FormatFloat(value); }
std::string ShowValue(const Vec3& value) {
  return "(" + FormatFloat(value.x) + ", " + FormatFloat(value.y) + ", " + FormatFloat(value.z) + ")";
}

std::string TestChoice(double number, const std::vector<std::pair<std::string, int>>& names, bool flags,
                       double lowest, double highest) {
  const bool representable = number >= lowest && number <= highest;
  if (names.empty()) return representable ? std::string() : ShowNumber(number) + " is out of range";
  if (representable) {
    const auto value = static_cast<long long>(number);
    if (flags) {
      long long all = 0;
      for (const auto& entry : names) all |= entry.second;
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

const FieldInfo* SetterField(const TypeInfo& table, std::string_view fieldName, const std::type_info& valueType) {
  const FieldInfo* field = table.FindField(fieldName);
  if (field && field->rules && field->valueType && *field->valueType == valueType) return field;
  Log(table.name + ": a setter names field \"" + std::string(fieldName) + "\", which its table " +
      (field ? "holds with another value type" : "does not have") + "; the value is taken unchecked");
  return nullptr;
}

void LogSetter(const Object& self, const TypeInfo& table, std::string_view fieldName, const std::string& what) {
  const auto* component = dynamic_cast<const Component*>(&self);
  const std::string owner = component && component->gameObject() ? " on \"" + component->gameObject()->name() + "\"" : "";
  Log(table.name + owner + ": field \"" + std::string(fieldName) + "\": " + what);
}

std::string AssignNumber(const FieldValue& value, double& out) {
  const double* d = value.AsNumber();
  if (!d) return std::string("expected a number, found ") + value.KindName();
  if (!std::isfinite(*d)) return "the number is not finite";
  out = *d;
  return {};
}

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
  return type.apply ? type.apply(target) : std::string();
}

void CopyRecord(void* target, const void* source, const TypeInfo& type, const CloneMap& map) {
  for (const FieldInfo& f : type.fields) f.copy(target, source, map);
  if (!type.apply) return;
  const std::string why = type.apply(target);
  if (!why.empty()) Log(type.name + ": " + why);
}

}  // namespace fields
}  // namespace platform
