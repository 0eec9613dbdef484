/*
 * Stores type entries and looks them up by name, C++ type or asset folder. `types_` owns the
 * entries in registration order, and both maps point into it.
 */
#include "platform/core/Registry.h"

#include <atomic>

namespace platform {

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::TypeOf(const Object& object) const { return Find(typeid(object)); }

// Types with no folder are skipped, so an empty `folder` finds nothing.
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
  // Incremented before use, so the first registry gets 1 and cannot match the 0 that `FindOrAdd`'s
  // cache starts with.
  serial_ = ++made;
}

// The raw pointers stay valid as `types_` grows, because only the owning pointers move.
const TypeInfo& Registry::Insert(std::unique_ptr<TypeInfo> info) {
  const TypeInfo* raw = info.get();
  byType_.emplace(raw->cppType, raw);
  // A name used twice keeps its first type; the second is reachable by C++ type only.
  byName_.emplace(raw->name, raw);
  types_.push_back(std::move(info));
  return *raw;
}

}  // namespace platform
