#pragma once
// The table of component and asset types: how to create each, its designer fields, the
// references it holds and the named actions that buttons and animations can call. One
// `Describe(Fields<T>&)` per type serves loading from data, `Instantiate` and messages.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/FieldValue.h"
#include "platform/core/Ref.h"
#include "platform/math/Types.h"

namespace platform {

class Component;
class GameObject;
class Transform;

/// Maps objects of a copied tree to their copies. References to objects outside the tree are
/// kept as they are.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }
  /// The copy of `original`, or `original` itself when it is not part of the copied tree.
  Object* Map(Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }
  bool Contains(const Object* original) const { return map_.count(original) != 0; }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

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
  /// Sets the field from a data value; returns an empty text or the reason it does not fit.
  std::function<std::string(void* target, const FieldValue& value)> assign;

  /// "an integer", "a list of references to Transform", ... for messages.
  std::string Describe() const;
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
  /// Called once all fields are set, after a data load or a copy (validation, rebuilds).
  std::function<void(void*)> apply;
  /// Takes data keys that are not fields (for open-ended tables such as named colours);
  /// returns an empty text or the reason. Null: unknown keys are errors.
  std::function<std::string(Object& target, const std::string& key, const FieldValue& value)> extra;
  /// Which hooks the type overrides, so the engine calls only those.
  bool hasUpdate = false;
  bool hasFixedUpdate = false;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const ActionInfo* FindAction(std::string_view actionName) const;
  /// Copies every field from `source` to `target`, then `apply`.
  void CopyFields(Object& target, const Object& source, const CloneMap& map) const;
};

template <class T> class Fields;

// ---- Conversions between members and data values. ----
namespace fields {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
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

template <class M> std::string Assign(M& member, const FieldValue& value,
                                      const std::vector<std::pair<std::string, int>>& enumNames) {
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
      return "no value named \"" + *s + "\"";
    }
    double d = 0;
    std::string error = AssignNumber(value, d);
    if (!error.empty()) return error;
    if (d != std::floor(d)) return "expected a whole number";
    member = static_cast<M>(static_cast<std::underlying_type_t<M>>(d));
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
      std::string error = Assign(result[i], (*list)[i], enumNames);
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

/// The builder a type's `Describe` fills: `f.Field("speedRun", &MainController::speedRun)`.
template <class T>
class Fields {
 public:
  explicit Fields(TypeInfo& info) : info_(info) {}

  /// A field backed by `member` (of T or a base of T), named as in the data files.
  template <class M, class B>
    requires std::is_base_of_v<B, T>
  Fields& Field(std::string name, M B::*member, FieldUse use = FieldUse::Designer) {
    FieldInfo field;
    field.name = std::move(name);
    field.use = use;
    using Value = M;
    if constexpr (fields::IsVector<Value>::value) {
      field.isList = true;
      Describe<typename fields::IsVector<Value>::Element>(field);
    } else {
      Describe<Value>(field);
    }
    field.copy = [member](void* target, const void* source, const CloneMap& map) {
      fields::Copy(Self(target).*member, Self(source).*member, map);
    };
    field.assign = [member](void* target, const FieldValue& value) {
      return fields::Assign(Self(target).*member, value, {});
    };
    info_.fields.push_back(std::move(field));
    return *this;
  }

  /// An enum field whose values may also be written by name in data.
  template <class M, class B>
    requires std::is_base_of_v<B, T> && std::is_enum_v<M>
  Fields& Enum(std::string name, M B::*member, std::vector<std::pair<std::string, int>> names,
               FieldUse use = FieldUse::Designer) {
    Field(std::move(name), member, use);
    FieldInfo& field = info_.fields.back();
    field.enumNames = std::move(names);
    field.assign = [member, names = field.enumNames](void* target, const FieldValue& value) {
      return fields::Assign(Self(target).*member, value, names);
    };
    return *this;
  }

  /// A named action that buttons, animations and delayed calls can name.
  template <class B>
    requires std::is_base_of_v<B, T>
  Fields& Action(std::string name, void (B::*function)()) {
    info_.actions.push_back({std::move(name), [function](Object& target) { (Self(&target).*function)(); }});
    return *this;
  }

  /// Runs `function` once all fields are set (after a data load or a copy).
  template <class B>
    requires std::is_base_of_v<B, T>
  Fields& Apply(void (B::*function)()) {
    info_.apply = [function](void* target) { (Self(target).*function)(); };
    return *this;
  }

  /// Accepts data keys that are not fields; `function` returns an empty text or the reason.
  template <class B>
    requires std::is_base_of_v<B, T>
  Fields& Extra(std::string (B::*function)(const std::string& key, const FieldValue& value)) {
    info_.extra = [function](Object& target, const std::string& key, const FieldValue& value) {
      return (Self(&target).*function)(key, value);
    };
    return *this;
  }

 private:
  // The described object behind an address: Objects are passed as Object*, records as
  // themselves.
  static T& Self(void* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<T&>(*static_cast<Object*>(p));
    else return *static_cast<T*>(p);
  }
  static const T& Self(const void* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<const T&>(*static_cast<const Object*>(p));
    else return *static_cast<const T*>(p);
  }

  template <class V> static void Describe(FieldInfo& field) {
    field.kind = fields::KindOf<V>();
    if constexpr (fields::IsRef<V>::value) {
      using X = typename fields::IsRef<V>::Target;
      field.refType = &typeid(X);
      field.refTypeName = fields::ShortTypeName(typeid(X));
    } else if constexpr (fields::IsRecord<V>) {
      field.structType = &fields::RecordType<V>();
    }
  }

  TypeInfo& info_;
};

namespace fields {
template <class S> const TypeInfo& RecordType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = ShortTypeName(typeid(S));
    t.cppType = typeid(S);
    Fields<S> f(t);
    S::Describe(f);
    return t;
  }();
  return info;
}
}  // namespace fields

/// Detects whether T declares its own version of a hook.
#define TINTRAIL_OVERRIDES(T, hook) (!std::is_same_v<decltype(&T::hook), void (Component::*)()>)

/// The registered types of one engine. Each facility and game folder adds its types from one
/// `Register(Registry&)`; data files name types by the names given here.
class Registry {
 public:
  /// Registers component or asset type T under `name` (idempotent for the same T and name).
  /// Calls `T::Describe(Fields<T>&)` when T has one.
  template <class T> const TypeInfo& Add(std::string name) {
    if (const TypeInfo* existing = Find(typeid(T))) return *existing;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = typeid(T);
    info->isComponent = std::is_base_of_v<Component, T>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info->create = [] { return std::unique_ptr<Object>(new T()); };
    }
    if constexpr (std::is_base_of_v<Component, T>) {
      info->hasUpdate = TINTRAIL_OVERRIDES(T, Update);
      info->hasFixedUpdate = TINTRAIL_OVERRIDES(T, FixedUpdate);
    }
    if constexpr (requires(Fields<T>& f) { T::Describe(f); }) {
      Fields<T> f(*info);
      T::Describe(f);
    }
    return Insert(std::move(info));
  }

  /// Registers asset type T (an Object that is not a component), whose files live in
  /// assets/<folder>/ and are named by their file name.
  template <class T> const TypeInfo& AddAsset(std::string name, std::string folder) {
    static_assert(std::is_base_of_v<Object, T> && !std::is_base_of_v<Component, T>);
    const TypeInfo& info = Add<T>(std::move(name));
    const_cast<TypeInfo&>(info).assetFolder = std::move(folder);
    return info;
  }
  /// The asset type whose files live in assets/<folder>/, or null.
  const TypeInfo* FindAssetFolder(std::string_view folder) const;

  /// T's entry, registering it under its class name if it is not registered yet (components
  /// made in code need no registration; data files can name only registered ones).
  template <class T> const TypeInfo& FindOrAdd() {
    if (const TypeInfo* existing = Find(typeid(T))) return *existing;
    return Add<T>(fields::ShortTypeName(typeid(T)));
  }

  /// The type registered under `name`, or null.
  const TypeInfo* Find(std::string_view name) const;
  /// The entry of a C++ type, or null.
  const TypeInfo* Find(const std::type_info& type) const;
  /// The entry of an object's dynamic type, or null.
  const TypeInfo* TypeOf(const Object& object) const;
  /// Every registered type in registration order.
  std::vector<const TypeInfo*> All() const;

 private:
  const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace platform
