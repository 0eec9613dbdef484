#pragma once
// Conversions between a field's member and the values of data files: reading a data value
// into a member of any field kind (numbers, texts, vectors, colours, rotations, choices,
// references, records, lists) with the reason when it does not fit, and copying a member
// with its references remapped into a copied tree.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/CloneMap.h"
#include "platform/core/FieldRules.h"
#include "platform/core/FieldValue.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Text.h"
#include "platform/math/Types.h"

namespace platform {

class Component;
class GameObject;
class Transform;
template <class T> class Fields;

namespace fields {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
/// A record: a plain struct that describes its fields like a component does.
template <class M>
concept IsRecord = !std::is_base_of_v<Object, M> && requires(Fields<M>& f) { M::Describe(f); };

/// The field table of record type S, built once.
template <class S> const TypeInfo& RecordType();
std::string AssignRecord(void* target, const TypeInfo& type, const FieldValue& value);
void CopyRecord(void* target, const void* source, const TypeInfo& type, const CloneMap& map);

template <class M> constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
  else if constexpr (std::is_enum_v<M>) return FieldKind::Enum;
  else if constexpr (std::is_integral_v<M>) return FieldKind::Int;
  else if constexpr (std::is_floating_point_v<M>) return FieldKind::Float;
  else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<M, Vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, Vec4>) return FieldKind::Vec4;
  else if constexpr (std::is_same_v<M, Rgba>) return FieldKind::Rgba;
  else if constexpr (std::is_same_v<M, Quat>) return FieldKind::Quat;
  else if constexpr (IsRef<M>::value) return FieldKind::Ref;
  else if constexpr (IsRecord<M>) return FieldKind::Struct;
  else static_assert(sizeof(M) == 0, "this member type cannot be a described field");
}

/// Resolves a data reference to the held class: an object's transform, an object's
/// component of the field's type, or the object itself. Empty text or the reason.
std::string LinkToObject(Object* target, Object*& out);
std::string LinkToTransform(Object* target, Object*& out);
std::string MissingComponent(const GameObject& owner, const std::string& typeName);
GameObject* OwnerOf(Object* target);
std::string ShortTypeName(const std::type_info& type);

template <class X> std::string AssignRef(Ref<X>& member, const FieldValue& value) {
  if (value.IsNull()) {
    member.Reset();
    return {};
  }
  const ObjectLink* link = value.AsLink();
  if (!link) return std::string("expected a reference, found ") + value.KindName();
  if (!link->target) {
    member.Reset();
    return {};
  }
  Object* resolved = nullptr;
  std::string error;
  if constexpr (std::is_same_v<X, GameObject>) {
    error = LinkToObject(link->target, resolved);
  } else if constexpr (std::is_same_v<X, Transform>) {
    error = LinkToTransform(link->target, resolved);
  } else if constexpr (std::is_base_of_v<Component, X>) {
    // A component of the field's type is taken as it is; an object (or another of its
    // components) gives that object's first component of the type.
    auto first = [](auto* owner) -> Object* { return owner->template GetComponent<X>(); };
    if (X* direct = dynamic_cast<X*>(link->target)) {
      resolved = direct;
    } else if (GameObject* owner = OwnerOf(link->target)) {
      resolved = first(owner);
      if (!resolved) error = MissingComponent(*owner, ShortTypeName(typeid(X)));
    } else {
      error = "the reference is not a scene object";
    }
  } else {
    resolved = dynamic_cast<X*>(link->target);
    if (!resolved) error = "the reference is not a " + ShortTypeName(typeid(X));
  }
  if (!error.empty()) return error;
  member = Ref<X>(dynamic_cast<X*>(resolved));
  return {};
}

std::string AssignNumber(const FieldValue& value, double& out);
/// Reads a list of `minimum` to `count` numbers into `out`.
std::string AssignFloats(const FieldValue& value, float* out, int count, int minimum);
/// The rotation of Euler angles in degrees (z, then x, then y).
Quat EulerDegrees(float x, float y, float z);

/// Empty when `number` (a whole number) is a value of a choice field: one of `names` (any
/// number of `lowest`..`highest` when there are no names), or with `flags` any combination
/// of their bits; else the reason, naming the choices.
std::string TestChoice(double number, const std::vector<std::pair<std::string, int>>& names, bool flags,
                       double lowest, double highest);

/// Sets `member` from a data value. `enumNames` are a choice field's names and numbers;
/// with `flags` a number may combine their bits.
template <class M> std::string Assign(M& member, const FieldValue& value,
                                      const std::vector<std::pair<std::string, int>>& enumNames, bool flags = false) {
  if constexpr (std::is_same_v<M, bool>) {
    const bool* b = value.AsBool();
    if (!b) return std::string("expected a boolean, found ") + value.KindName();
    member = *b;
    return {};
  } else if constexpr (std::is_enum_v<M>) {
    if (const std::string* s = value.AsString()) {
      for (const auto& [name, number] : enumNames)
        if (name == *s) {
          member = static_cast<M>(number);
          return {};
        }
      return "no value named " + QuoteForMessage(*s, 64);
    }
    double d = 0;
    std::string error = AssignNumber(value, d);
    if (!error.empty()) return error;
    if (d != std::floor(d)) return "expected a whole number";
    using U = std::underlying_type_t<M>;
    error = TestChoice(d, enumNames, flags, static_cast<double>(std::numeric_limits<U>::min()),
                       static_cast<double>(std::numeric_limits<U>::max()));
    if (!error.empty()) return error;
    member = static_cast<M>(static_cast<U>(d));
    return {};
  } else if constexpr (std::is_integral_v<M>) {
    double d = 0;
    std::string error = AssignNumber(value, d);
    if (!error.empty()) return error;
    if (d != std::floor(d)) return "expected a whole number";
    if (d < static_cast<double>(std::numeric_limits<M>::min()) || d > static_cast<double>(std::numeric_limits<M>::max()))
      return "the number is out of range";
    member = static_cast<M>(d);
    return {};
  } else if constexpr (std::is_floating_point_v<M>) {
    double d = 0;
    std::string error = AssignNumber(value, d);
    if (!error.empty()) return error;
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<M>::max())) return "the number is out of range";
    member = static_cast<M>(d);
    return {};
  } else if constexpr (std::is_same_v<M, std::string>) {
    const std::string* s = value.AsString();
    if (!s) return std::string("expected a text, found ") + value.KindName();
    member = *s;
    return {};
  } else if constexpr (std::is_same_v<M, Vec2>) {
    return AssignFloats(value, &member.x, 2, 2);
  } else if constexpr (std::is_same_v<M, Vec3>) {
    return AssignFloats(value, &member.x, 3, 3);
  } else if constexpr (std::is_same_v<M, Vec4>) {
    return AssignFloats(value, &member.x, 4, 4);
  } else if constexpr (std::is_same_v<M, Rgba>) {
    Rgba c{0, 0, 0, 1};
    std::string error = AssignFloats(value, &c.r, 4, 3);
    if (error.empty()) member = c;
    return error;
  } else if constexpr (std::is_same_v<M, Quat>) {
    float e[3] = {0, 0, 0};
    std::string error = AssignFloats(value, e, 3, 3);
    if (!error.empty()) return error;
    member = EulerDegrees(e[0], e[1], e[2]);
    return {};
  } else if constexpr (IsRef<M>::value) {
    return AssignRef(member, value);
  } else if constexpr (IsRecord<M>) {
    M record;
    std::string error = AssignRecord(&record, RecordType<M>(), value);
    if (error.empty()) member = std::move(record);
    return error;
  } else if constexpr (IsVector<M>::value) {
    const FieldValue::List* list = value.AsList();
    if (!list) return std::string("expected a list, found ") + value.KindName();
    M result(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      std::string error = Assign(result[i], (*list)[i], enumNames, flags);
      if (!error.empty()) return "element " + std::to_string(i) + ": " + error;
    }
    member = std::move(result);
    return {};
  }
}

template <class M> void Copy(M& target, const M& source, const CloneMap& map) {
  if constexpr (IsRef<M>::value) {
    using X = typename IsRef<M>::Target;
    X* original = source.Get();
    target = original ? Ref<X>(dynamic_cast<X*>(map.Map(original))) : Ref<X>();
  } else if constexpr (IsRecord<M>) {
    CopyRecord(&target, &source, RecordType<M>(), map);
  } else if constexpr (IsVector<M>::value) {
    target.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) Copy(target[i], source[i], map);
  } else {
    target = source;
  }
}

}  // namespace fields
}  // namespace platform
