#include "platform/core/Object.h"

#include <vector>

namespace platform {

// One table for the process: handles held in statics (singletons) outlive scenes and even
// engines, and must still read as stale afterwards.
struct Object::Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default ObjectId never resolves
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};

Object::Table& Object::table() {
  static Table t;
  return t;
}

Object::Object() {
  Table& t = table();
  std::uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
    slots_ = t.slots.data();
    slotCount_ = static_cast<std::uint32_t>(t.slots.size());
  }
  t.slots[slot].object = this;
  id_ = {slot, t.slots[slot].generation};
  ++t.live;
}

Object::~Object() {
  Table& t = table();
  Slot& s = t.slots[id_.slot];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id_.slot);
  --t.live;
}

std::size_t Object::LiveCount() { return table().live; }

}  // namespace platform
