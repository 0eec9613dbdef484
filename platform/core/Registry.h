#pragma once
// The table of component and asset types: how to create each, its designer fields with
// the values they accept, the references it holds, the named actions that buttons and
// animations can call, and the components and scene objects it needs. One
// `Describe(Fields<T>&)` per type serves loading from data, checking values (from data and
// from setters), `Instantiate` and messages. See `Fields` for the table's vocabulary and
// platform/data/FORMAT.md for the messages a data file gets.
//
// The pieces, each in its own file pair: the clone map (CloneMap.h), a field's rules
// (FieldRules.h), the description of a type (TypeInfo.h), the conversion between members and
// data values (FieldConversion.h) and the builder with the setters (Fields.h). Including
// this header gives them all.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/CloneMap.h"
#include "platform/core/FieldConversion.h"
#include "platform/core/FieldRules.h"
#include "platform/core/FieldValue.h"
#include "platform/core/Fields.h"
#include "platform/core/TypeInfo.h"

namespace platform {

class Component;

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
