#pragma once
// The table of component and asset types: how to create each, its designer fields with
// the values they accept, the references it holds, the named actions that buttons and
// animations can call, and the components and scene objects it needs. One
// `Describe(Fields<T>&)` per type serves loading from data, checking values (from data and
// from setters), `Instantiate` and messages. See `Fields` for the table's vocabulary and
// platform/data/FORMAT.md for the messages a data file gets.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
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
#include "platform/math/Text.h"
#include "platform/math/Types.h"

namespace platform {

class Component;
class GameObject;
class Transform;

/// Maps objects of a copied tree to their copies. References to objects outside the tree are
/// kept as they are. A flat table sorted on first lookup: a copy adds all its pairs before it
/// looks any up, and `Clear` keeps the memory, so a map reused for copy after copy allocates
/// nothing once it has grown to the size of the trees copied.
class CloneMap {
 public:
  /// Records that `copy` is the copy of `original`; a second pair for the same original wins
  /// over the first.
  void Add(const Object* original, Object* copy) {
    entries_.push_back({original, copy, entries_.size()});
    sorted_ = false;
  }
  /// The copy of `original`, or `original` itself when it is not part of the copied tree.
  Object* Map(Object* original) const {
    const Entry* found = Find(original);
    return found ? found->copy : original;
  }
  bool Contains(const Object* original) const { return Find(original) != nullptr; }
  /// Forgets every pair; the memory stays for the next copy.
  void Clear() {
    entries_.clear();
    sorted_ = true;
  }

 private:
  struct Entry {
    const Object* original;
    Object* copy;
    std::size_t order;  // of adding, so the later pair for one original wins
  };
  const Entry* Find(const Object* original) const;

  mutable std::vector<Entry> entries_;
  mutable bool sorted_ = true;
};

/// The value kind of a field, for data files and messages.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Rgba, Quat, Enum, Ref, Struct };

/// How a field takes part.
enum class FieldUse {
  Designer,  ///< set from data and copied by Instantiate
  Runtime,   ///< copied by Instantiate, not settable from data (state filled at creation)
};

struct TypeInfo;

/// The numbers a field accepts, stated beside its name in the field table (`Min`, `Max`,
/// `Range`, `Above`, `Below`, `MaxCount`). Bounds apply to each number of the value: the
/// number itself, each of a vector's or colour's components, each element of a list.
struct FieldRange {
  std::optional<double> min;  ///< lowest accepted number (refused itself when `minOpen`)
  std::optional<double> max;  ///< highest accepted number (refused itself when `maxOpen`)
  bool minOpen = false;
  bool maxOpen = false;
  /// Lists: the most elements accepted (0: no cap).
  std::size_t maxCount = 0;

  /// No bound and no cap.
  bool IsAny() const { return !min && !max && maxCount == 0; }
  /// The bounds as a reader sees them: "0..1", "at least 0", "above 0", "at most 500",
  /// "above 0 and at most 180"; empty without bounds.
  std::string Text() const;
  /// Empty when `value` lies within the bounds, else "must be <Text()>, found <value>".
  std::string Test(double value) const;
  /// The nearest accepted number to `value`; false (and `value` unchanged) when there is
  /// none: `value` is not finite, or lies beyond an open bound.
  bool Clamp(double& value) const;
};

/// The checks of one field, shared by its data loads and the setters that use them.
/// `Test` and `Clamp` take one value of the field's value type (a list's element type).
struct FieldRules {
  virtual ~FieldRules() = default;
  FieldRange range;
  /// Empty when the value fits the bounds and every check; else the reason ("must be at
  /// least 0, found -1"; a vector's component is named first: "z: must be ...").
  virtual std::string Test(const void* value) const = 0;
  /// Brings each number of the value within the bounds; false when one cannot be.
  virtual bool Clamp(void* value) const = 0;
};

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

/// The type a field's bounds and checks look at: the member's, or a list's element type.
template <class M> struct ValueOf { using type = M; };
template <class E, class A> struct ValueOf<std::vector<E, A>> { using type = E; };

/// How many numbers a value of V holds for a field's bounds: 1 for a number, 2..4 for a
/// vector or colour, 0 for anything else (bounds do not apply).
template <class V> constexpr int NumberCount() {
  if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V>) return 0;
  else if constexpr (std::is_arithmetic_v<V>) return 1;
  else if constexpr (std::is_same_v<V, Vec2>) return 2;
  else if constexpr (std::is_same_v<V, Vec3>) return 3;
  else if constexpr (std::is_same_v<V, Vec4> || std::is_same_v<V, Rgba>) return 4;
  else return 0;
}
template <class V> double NumberAt(const V& value, int i) {
  if constexpr (std::is_arithmetic_v<V>) return static_cast<double>(value);
  else if constexpr (std::is_same_v<V, Rgba>) return i == 0 ? value.r : i == 1 ? value.g : i == 2 ? value.b : value.a;
  else return static_cast<double>(value[i]);
}
template <class V> void SetNumberAt(V& value, int i, double number) {
  if constexpr (std::is_arithmetic_v<V>) value = static_cast<V>(number);
  else if constexpr (std::is_same_v<V, Rgba>) (i == 0 ? value.r : i == 1 ? value.g : i == 2 ? value.b : value.a) = static_cast<float>(number);
  else value[i] = static_cast<float>(number);
}
/// "x", "y", "z", "w" for vectors, "r", "g", "b", "a" for colours: how messages name a component.
template <class V> std::string ComponentName(int i) {
  return std::string(1, (std::is_same_v<V, Rgba> ? "rgba" : "xyzw")[i]);
}

/// The bounds and checks of a field whose values are V.
template <class V> struct TypedRules final : FieldRules {
  std::vector<std::function<std::string(const V&)>> checks;

  std::string TestValue(const V& value) const {
    constexpr int n = NumberCount<V>();
    if constexpr (n > 0) {
      for (int i = 0; i < n; ++i) {
        std::string why = range.Test(NumberAt(value, i));
        if (!why.empty()) return n == 1 ? why : ComponentName<V>(i) + ": " + why;
      }
    }
    for (const auto& check : checks) {
      std::string why = check(value);
      if (!why.empty()) return why;
    }
    return {};
  }
  /// The whole member: a list's length and each element, or the one value.
  template <class M> std::string TestMember(const M& member) const {
    if constexpr (IsVector<M>::value) {
      if (range.maxCount != 0 && member.size() > range.maxCount) {
        return "holds " + std::to_string(member.size()) + " elements, at most " + std::to_string(range.maxCount);
      }
      for (std::size_t i = 0; i < member.size(); ++i) {
        std::string why = TestValue(member[i]);
        if (!why.empty()) return "element " + std::to_string(i) + ": " + why;
      }
      return {};
    } else {
      return TestValue(member);
    }
  }
  std::string Test(const void* value) const override { return TestValue(*static_cast<const V*>(value)); }
  bool Clamp(void* value) const override {
    V& v = *static_cast<V*>(value);
    V clamped = v;
    if constexpr (NumberCount<V>() > 0) {
      for (int i = 0; i < NumberCount<V>(); ++i) {
        double number = NumberAt(clamped, i);
        if (!range.Clamp(number)) return false;
        SetNumberAt(clamped, i, number);
      }
    }
    for (const auto& check : checks)
      if (!check(clamped).empty()) return false;
    v = clamped;
    return true;
  }
};

/// The text of a value in a setter's log line ("1", "(1.0, 2.0, 3.0)"); empty for kinds
/// that have no short text.
std::string ShowNumber(double value);
std::string ShowValue(float value);
std::string ShowValue(const Vec3& value);
template <class V> std::string ShowValue(const V& value) {
  if constexpr (std::is_same_v<V, bool>) return value ? "true" : "false";
  else if constexpr (std::is_enum_v<V>) return std::to_string(static_cast<long long>(value));
  else if constexpr (std::is_arithmetic_v<V>) return ShowNumber(static_cast<double>(value));
  else if constexpr (std::is_same_v<V, std::string>) return "\"" + value + "\"";
  else return {};
}

}  // namespace fields

template <class T, class M> class FieldEntry;

/// The builder a type's `Describe` fills, once per type; that one table loads the type from
/// data, copies it on `Instantiate`, checks values and names them in messages:
///
///     void Rigidbody::Describe(Fields<Rigidbody>& f) {
///       f.Field("mass", &Rigidbody::mass_).Above(0)          // kilograms, > 0
///           .Field("drag", &Rigidbody::drag_).Min(0)
///           .Flags("constraints", &Rigidbody::constraints_, {{"None", 0}, ...})
///           .Apply(&Rigidbody::AfterFieldsSet);
///     }
///     void GameManager::Describe(Fields<GameManager>& f) {
///       f.Needs<PanelManager>().Needs<LevelManager>();       // siblings on its object
///     }
///     void HomePanelManager::Describe(Fields<HomePanelManager>& f) {
///       f.Action("OnClickPlayBtn", &HomePanelManager::OnClickPlayBtn)
///           .NeedsObject<GameManager>("Canvas");              // an object of its scene
///     }
///
/// A range or check follows the field it belongs to (`Min`, `Max`, `Range`, `Above`,
/// `Below`, `MaxCount`, `Check`); a value outside it fails a data load with one message
/// naming the file, the object, the field and the range:
/// `scenes/Main.json: object "Crate": component Rigidbody: field "mass": must be above 0, found -1`.
/// Rules over several fields go in the apply step, which returns the reason it refuses.
/// Needs are checked once a template or scene file is built, before anything wakes.
/// Setters use the same table through `SetChecked` and `SetClamped` (below), so values from
/// data and from code are held to one rule; each setter's `///` says which of the two it does.
template <class T>
class Fields {
 public:
  explicit Fields(TypeInfo& info) : info_(info) {}

  /// A field backed by `member` (of T or a base of T), named as in the data files. The
  /// entry returned takes the field's range or checks, then goes on with the table.
  template <class M, class B>
    requires std::is_base_of_v<B, T>
  FieldEntry<T, M> Field(std::string name, M B::*member, FieldUse use = FieldUse::Designer) {
    return Add(std::move(name), member, use, {}, false);
  }

  /// A choice field whose values may also be written by name in data. A number must be one
  /// of the listed ones ("99 is not one of Still (0), Moving (1)").
  template <class M, class B>
    requires std::is_base_of_v<B, T> && std::is_enum_v<M>
  FieldEntry<T, M> Enum(std::string name, M B::*member, std::vector<std::pair<std::string, int>> names,
                        FieldUse use = FieldUse::Designer) {
    return Add(std::move(name), member, use, std::move(names), false);
  }

  /// A set of flags: like `Enum`, but a number may combine the listed values' bits.
  template <class M, class B>
    requires std::is_base_of_v<B, T> && std::is_enum_v<M>
  FieldEntry<T, M> Flags(std::string name, M B::*member, std::vector<std::pair<std::string, int>> names,
                         FieldUse use = FieldUse::Designer) {
    return Add(std::move(name), member, use, std::move(names), true);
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
    info_.apply = [function](void* target) {
      (Self(target).*function)();
      return std::string();
    };
    return *this;
  }

  /// Runs `function` once all fields are set; it returns an empty text or the reason the
  /// values, taken together, are refused ("field \"value\": 7 is above maxValue 5"). A data
  /// load then fails with that reason after the component's name; a copy logs it. The
  /// function leaves safe values in place when it refuses.
  template <class B>
    requires std::is_base_of_v<B, T>
  Fields& Apply(std::string (B::*function)()) {
    info_.apply = [function](void* target) { return (Self(target).*function)(); };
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

  /// States that a component of type C (or derived from it) must sit on the same object.
  /// A template or scene file whose object lacks it fails to load:
  /// `... object "Canvas": component GameManager: needs component PanelManager on the same object`.
  /// Copies made by `Instantiate` have the components of what they copy, so they are not
  /// checked again; a component added from code checks what it finds.
  template <class C> Fields& Needs() {
    info_.needs.push_back({ShortName<C>(), &Matches<C>});
    return *this;
  }

  /// States that the scene must hold an object named `objectName` (a plain name anywhere in
  /// the scene, or a path "A/B" from a root named A, as `GameObject::Find` takes it). Checked
  /// when a scene file loads, for the scene's own components and those of templates copied
  /// into it: `... component HomePanelManager: needs object "Canvas" in the scene`. A
  /// template instantiated later from code is not checked: the code checks what it finds.
  Fields& NeedsObject(std::string objectName) {
    info_.needsObjects.push_back({std::move(objectName), {}, nullptr});
    return *this;
  }
  /// The same, and that object must carry a component of type C.
  template <class C> Fields& NeedsObject(std::string objectName) {
    info_.needsObjects.push_back({std::move(objectName), ShortName<C>(), &Matches<C>});
    return *this;
  }

 private:
  template <class, class> friend class FieldEntry;

  template <class C> static std::string ShortName() { return fields::ShortTypeName(typeid(C)); }
  template <class C> static bool Matches(const Component& candidate) {
    return dynamic_cast<const C*>(&candidate) != nullptr;
  }

  template <class M, class B>
  FieldEntry<T, M> Add(std::string name, M B::*member, FieldUse use, std::vector<std::pair<std::string, int>> names,
                       bool flags) {
    using V = typename FieldEntry<T, M>::Value;
    auto rules = std::make_shared<fields::TypedRules<V>>();
    FieldInfo field;
    field.name = std::move(name);
    field.use = use;
    field.isList = fields::IsVector<M>::value;
    Describe<V>(field);
    field.enumNames = names;
    field.rules = rules;
    field.valueType = &typeid(V);
    field.copy = [member](void* target, const void* source, const CloneMap& map) {
      fields::Copy(Self(target).*member, Self(source).*member, map);
    };
    field.assign = [member, rules, names = std::move(names), flags](void* target, const FieldValue& value) {
      M parsed = Self(target).*member;
      std::string error = fields::Assign(parsed, value, names, flags);
      if (error.empty()) error = rules->TestMember(parsed);
      if (error.empty()) Self(target).*member = std::move(parsed);
      return error;
    };
    info_.fields.push_back(std::move(field));
    return FieldEntry<T, M>(*this, std::move(rules));
  }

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

/// The field just added to a table: states its range and checks, then goes on with the
/// table (`.Field(...)`, `.Apply(...)`, ...). Bounds are inclusive unless named otherwise,
/// apply to each number of the value (each component of a vector or colour, each element of
/// a list) and are stated once, here; `Check` adds any other rule. Messages name the range:
/// "must be 0..1, found 1.5", "z: must be at least 0, found -2", "element 3: must be above 0, found 0".
template <class T, class M>
class FieldEntry {
 public:
  /// The type a bound or check looks at: the member's, or a list's element type.
  using Value = typename fields::ValueOf<M>::type;
  static constexpr bool kHasNumbers = fields::NumberCount<Value>() > 0;

  FieldEntry(Fields<T>& table, std::shared_ptr<fields::TypedRules<Value>> rules)
      : table_(table), rules_(std::move(rules)) {}

  /// Numbers of at least `lowest`.
  FieldEntry& Min(double lowest) requires kHasNumbers {
    rules_->range.min = lowest;
    rules_->range.minOpen = false;
    return *this;
  }
  /// Numbers of at most `highest`.
  FieldEntry& Max(double highest) requires kHasNumbers {
    rules_->range.max = highest;
    rules_->range.maxOpen = false;
    return *this;
  }
  /// Numbers from `lowest` to `highest`, both included.
  FieldEntry& Range(double lowest, double highest) requires kHasNumbers { return Min(lowest).Max(highest); }
  /// Numbers greater than `bound` (a mass, a lifetime: 0 itself is refused).
  FieldEntry& Above(double bound) requires kHasNumbers {
    rules_->range.min = bound;
    rules_->range.minOpen = true;
    return *this;
  }
  /// Numbers less than `bound`.
  FieldEntry& Below(double bound) requires kHasNumbers {
    rules_->range.max = bound;
    rules_->range.maxOpen = true;
    return *this;
  }
  /// A list of at most `count` elements.
  FieldEntry& MaxCount(std::size_t count) requires fields::IsVector<M>::value {
    rules_->range.maxCount = count;
    return *this;
  }
  /// Any other rule: `check` returns an empty text when the value fits, else the reason
  /// ("is not a level template: it has no Level on its root"). For a list it sees each
  /// element. Checks run after the bounds, in the order given.
  FieldEntry& Check(std::function<std::string(const Value&)> check) {
    rules_->checks.push_back(std::move(check));
    return *this;
  }

  // ---- The rest of the table. ----
  template <class M2, class B>
    requires std::is_base_of_v<B, T>
  FieldEntry<T, M2> Field(std::string name, M2 B::*member, FieldUse use = FieldUse::Designer) {
    return table_.Field(std::move(name), member, use);
  }
  template <class M2, class B>
    requires std::is_base_of_v<B, T> && std::is_enum_v<M2>
  FieldEntry<T, M2> Enum(std::string name, M2 B::*member, std::vector<std::pair<std::string, int>> names,
                         FieldUse use = FieldUse::Designer) {
    return table_.Enum(std::move(name), member, std::move(names), use);
  }
  template <class M2, class B>
    requires std::is_base_of_v<B, T> && std::is_enum_v<M2>
  FieldEntry<T, M2> Flags(std::string name, M2 B::*member, std::vector<std::pair<std::string, int>> names,
                          FieldUse use = FieldUse::Designer) {
    return table_.Flags(std::move(name), member, std::move(names), use);
  }
  template <class F> Fields<T>& Action(std::string name, F function) { return table_.Action(std::move(name), function); }
  template <class F> Fields<T>& Apply(F function) { return table_.Apply(function); }
  template <class F> Fields<T>& Extra(F function) { return table_.Extra(function); }
  template <class C> Fields<T>& Needs() { return table_.template Needs<C>(); }
  Fields<T>& NeedsObject(std::string objectName) { return table_.NeedsObject(std::move(objectName)); }
  template <class C> Fields<T>& NeedsObject(std::string objectName) {
    return table_.template NeedsObject<C>(std::move(objectName));
  }

 private:
  Fields<T>& table_;
  std::shared_ptr<fields::TypedRules<Value>> rules_;
};

namespace fields {
/// The field table of type S (a record, a component or an asset type), built once from its
/// `Describe` and independent of any registry: what records load through and what setters
/// check against.
template <class S> const TypeInfo& TableOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = ShortTypeName(typeid(S));
    t.cppType = typeid(S);
    t.isComponent = std::is_base_of_v<Component, S>;
    Fields<S> f(t);
    S::Describe(f);
    return t;
  }();
  return info;
}
template <class S> const TypeInfo& RecordType() { return TableOf<S>(); }

/// The field `fieldName` of `table` whose values are of `valueType`, or null (with a log
/// line naming the mistake, which is the setter's own).
const FieldInfo* SetterField(const TypeInfo& table, std::string_view fieldName, const std::type_info& valueType);
/// Logs a setter's refusal or correction: `<Type> on "<object>": field "<name>": <what>`.
void LogSetter(const Object& self, const TypeInfo& table, std::string_view fieldName, const std::string& what);
}  // namespace fields

/// For setters that refuse: stores `value` in `member` when it fits field `fieldName` of T's
/// table (the range and checks a data load applies) and returns true; otherwise logs
/// `Rigidbody on "Crate": field "mass": must be above 0, found -1; keeping 1`, leaves
/// `member` as it is and returns false.
template <class T, class V> bool SetChecked(const T& self, std::string_view fieldName, V& member, const V& value) {
  const TypeInfo& table = fields::TableOf<T>();
  const FieldInfo* field = fields::SetterField(table, fieldName, typeid(V));
  const std::string why = field ? field->rules->Test(&value) : std::string();
  if (why.empty()) {
    member = value;
    return true;
  }
  const std::string kept = fields::ShowValue(member);
  fields::LogSetter(self, table, fieldName, why + (kept.empty() ? "; keeping the value" : "; keeping " + kept));
  return false;
}

/// Whether `SetClamped` says so when it brings a value into range.
enum class ClampLog {
  Line,   ///< a log line for each value clamped (a value outside the range is a mistake)
  Quiet,  ///< none (arithmetic that overshoots by design: a gauge's fill); refusals still log
};

/// For setters that clamp: stores the nearest value within field `fieldName`'s range, with a
/// log line when it is not `value` (`Lamp on "Desk": field "brightness": must be 0..1,
/// found 2; using 1`; none with `ClampLog::Quiet`). A value that no bound brings in (not
/// finite, beyond an open bound, or refused by a check) is refused as `SetChecked` does.
/// True when `member` took a value.
template <class T, class V>
bool SetClamped(const T& self, std::string_view fieldName, V& member, const V& value, ClampLog log = ClampLog::Line) {
  const TypeInfo& table = fields::TableOf<T>();
  const FieldInfo* field = fields::SetterField(table, fieldName, typeid(V));
  if (field && log == ClampLog::Quiet) {
    // Quietly no message is shown, so none is written (a gauge is set every frame): a value
    // brought within the bounds that passes the checks is taken as it is.
    V clamped = value;
    if (field->rules->Clamp(&clamped)) {
      member = clamped;
      return true;
    }
  }
  const std::string why = field ? field->rules->Test(&value) : std::string();
  if (why.empty()) {
    member = value;
    return true;
  }
  V clamped = value;
  if (!field->rules->Clamp(&clamped)) {
    const std::string kept = fields::ShowValue(member);
    fields::LogSetter(self, table, fieldName, why + (kept.empty() ? "; keeping the value" : "; keeping " + kept));
    return false;
  }
  const std::string used = fields::ShowValue(clamped);
  if (log == ClampLog::Line) {
    fields::LogSetter(self, table, fieldName, why + (used.empty() ? "; using the nearest value" : "; using " + used));
  }
  member = clamped;
  return true;
}

/// Detects whether T declares its own version of a hook.
#define TINTRAIL_OVERRIDES(T, hook) (!std::is_same_v<decltype(&T::hook), void (Component::*)()>)

/// The registered types of one engine. Each facility and game folder adds its types from one
/// `Register(Registry&)`; data files name types by the names given here.
class Registry {
 public:
  Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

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
    // Every scene object asks for its transform's entry, and a lookup by C++ type hashes the
    // type's name: the last answer for T is kept, with the number of the registry it came
    // from (registries come and go, at the same addresses, in tests).
    thread_local std::uint64_t cachedFor = 0;
    thread_local const TypeInfo* cached = nullptr;
    if (cachedFor == serial_) return *cached;
    const TypeInfo* info = Find(typeid(T));
    if (!info) info = &Add<T>(fields::ShortTypeName(typeid(T)));
    cachedFor = serial_;
    cached = info;
    return *info;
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
  std::uint64_t serial_;  // unique among the registries of the process, never 0
};

}  // namespace platform
