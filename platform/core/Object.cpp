#include "platform/core/Object.h"

#include <vector>

namespace platform {
namespace {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// One table for the process: handles held in statics (singletons) outlive scenes and even
// engines, and must still read as stale afterwards.
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default ObjectId never resolves
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}
}  // namespace

Object::Object() {
  Table& t = table();
  std::uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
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

Object* Object::Resolve(ObjectId id) {
  const Table& t = table();
  if (id.slot == 0 || id.slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.slot];
  return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return table().live; }

}  // namespace platform
