#pragma once
// Tags: the labels objects are looked up by ("Player", "tagJump"), each name kept once for
// the process with a number, so objects hold and compare a tag as one pointer.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// One tag name of the process. Copying and comparing cost a pointer; the name lives as long
/// as the process. The default tag is "Untagged" (number 0). Naming a tag may happen from any
/// thread; the set of names only grows, and the game's are the few its data and code use.
class Tag {
 public:
  /// "Untagged".
  Tag();
  /// The tag named `name`, made the first time a name is asked for.
  static Tag Named(std::string_view name);
  /// The tag named `name` when some object was ever given it or it was named before; false
  /// (and `out` untouched) otherwise: no object can have it.
  static bool Find(std::string_view name, Tag& out);

  /// The name, as given.
  const std::string& name() const;
  /// A small number unique to the name in this process (0: "Untagged"; then in the order the
  /// names were first asked for).
  std::uint32_t number() const;

  friend bool operator==(Tag a, Tag b) { return a.entry_ == b.entry_; }
  friend bool operator!=(Tag a, Tag b) { return a.entry_ != b.entry_; }

 private:
  struct Entry;
  struct Table;
  static Table& table();
  explicit Tag(const Entry* entry) : entry_(entry) {}
  const Entry* entry_;
};

}  // namespace platform
