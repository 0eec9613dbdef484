/*
 * Finds the copy of an original by binary search in a table that is sorted again only after pairs
 * were added.
 */
#include "platform/core/CloneMap.h"

#include <algorithm>
#include <functional>

namespace platform {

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
  // `after` is the first entry beyond the key, so only the one before it can match.
  if (after == entries_.begin()) return nullptr;
  const Entry& last = *(after - 1);
  return last.original == original ? &last : nullptr;
}

}  // namespace platform
