#include "platform/core/Tag.h"

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

struct Tag::Entry {
  std::string name;
  std::uint32_t number = 0;
};

// Entries are never freed nor moved, so a tag's pointer and name stay valid for the process.
struct Tag::Table {
  Table() : untagged(Add("Untagged")) {}
  const Entry* Add(std::string_view name) {
    auto entry = std::make_unique<Entry>(Entry{std::string(name), static_cast<std::uint32_t>(entries.size())});
    const Entry* raw = entry.get();
    entries.push_back(std::move(entry));
    byName.emplace(std::string_view(raw->name), raw);
    return raw;
  }

  std::mutex mutex;  // naming may happen on a loading thread
  std::vector<std::unique_ptr<Entry>> entries;
  std::unordered_map<std::string_view, const Entry*, NameHash, std::equal_to<>> byName;
  const Entry* const untagged;  // set first, read without the lock
};

Tag::Table& Tag::table() {
  static Table t;
  return t;
}

Tag::Tag() : entry_(table().untagged) {}

Tag Tag::Named(std::string_view name) {
  Table& t = table();
  const std::lock_guard lock(t.mutex);
  if (auto it = t.byName.find(name); it != t.byName.end()) return Tag(it->second);
  return Tag(t.Add(name));
}

bool Tag::Find(std::string_view name, Tag& out) {
  Table& t = table();
  const std::lock_guard lock(t.mutex);
  auto it = t.byName.find(name);
  if (it == t.byName.end()) return false;
  out = Tag(it->second);
  return true;
}

const std::string& Tag::name() const { return entry_->name; }
std::uint32_t Tag::number() const { return entry_->number; }

}  // namespace platform
