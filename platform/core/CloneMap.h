#pragma once
// Which object of a copied tree is the copy of which original, so that references inside the
// tree point into the copy.

#include <cstddef>
#include <vector>

namespace platform {

class Object;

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

}  // namespace platform
