#pragma once
// The field table's builder: what a type's `Describe(Fields<T>&)` writes (its fields with
// their ranges and checks, actions, apply step and needs), the table of a type built once
// from it, and the setters that hold values from code to the same rules.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/CloneMap.h"
#include "platform/core/FieldConversion.h"
#include "platform/core/FieldRules.h"
#include "platform/core/FieldValue.h"
#include "platform/core/TypeInfo.h"

namespace platform {

class Component;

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

  /// The apply step: `function` runs once all fields of the object are set. When: after a
  /// data load sets them (a template or scene being built, before anything wakes; a
  /// template instance's "set" table runs it again for each component it changed), after
  /// `Instantiate` copies them (before the copy's Awake), and after a record is read or
  /// copied. Exists: the object with its fields; the other components and objects of its
  /// file or copy exist, but those later in their order may not have their fields yet, and
  /// no hook has run (a template never runs one). May: check the values together and set up
  /// what follows from them (derived state, its graphic's look); it must not rely on a live
  /// scene.
  template <class B>
    requires std::is_base_of_v<B, T>
  Fields& Apply(void (B::*function)()) {
    info_.apply = [function](void* target) {
      (Self(target).*function)();
      return std::string();
    };
    return *this;
  }

  /// The apply step as above; `function` returns an empty text or the reason the values,
  /// taken together, are refused ("field \"value\": 7 is above maxValue 5"). A data
  /// load then fails with that reason after the component's name; a copy logs it. The
  /// function leaves safe values in place when it refuses.
  template <class B>
    requires std::is_base_of_v<B, T>
  Fields& Apply(std::string (B::*function)()) {
    info_.apply = [function](void* target) { return (Self(target).*function)(); };
    return *this;
  }

  /// Accepts data keys that are not fields: `function` runs during a data load for each such
  /// key, in file order among the fields, before the apply step; it returns an empty text or
  /// the reason the key or value is refused (the load then fails with it).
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

}  // namespace platform
