#pragma once
// Identity for everything a `Ref` can point at: scene objects, components and assets.

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

/// A slot in the process-wide object table and the generation that was current when the
/// object took it. A freed slot gets a new generation, so old handles read as stale.
struct ObjectId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  ///< 0 is never a live generation

  friend constexpr bool operator==(const ObjectId&, const ObjectId&) = default;
};

/// Base of every object a `Ref` can hold. Taking a slot on construction and releasing it on
/// destruction is all it does; ownership lies with scenes, objects and the asset store.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// This object's handle; stable for its lifetime, never reused after it.
  ObjectId id() const { return id_; }
  /// A number unique among live objects (the slot).
  std::uint32_t GetInstanceID() const { return id_.slot; }

  /// The live object of `id`, or null when it has been destroyed. O(1), inline: every
  /// `Ref` asks it, many times a frame.
  static Object* Resolve(ObjectId id) {
    if (id.slot >= slotCount_) return nullptr;  // slot 0 is never taken: a default id finds nothing
    const Slot& s = slots_[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
  }
  /// Number of live objects in the process (tests and leak checks).
  static std::size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  struct Table;
  static Table& table();

  // The table's slots where `Resolve` reads them, set again whenever the table grows.
  static inline const Slot* slots_ = nullptr;
  static inline std::uint32_t slotCount_ = 0;

  ObjectId id_;
};

/// `dynamic_cast<T*>(p)` (null for a null `p`). A class declared `final` is told by its exact
/// type, one comparison where the cast walks the class tree: component and system lookups
/// ask for such classes many times a frame. The comparison is of the type records' addresses:
/// the game and its engine are one program (static libraries, no plugins), where each class
/// has one record, and comparing records by name would cost a string comparison for every
/// object of another type.
template <class T, class U> T* CastTo(U* p) {
  if constexpr (std::is_final_v<std::remove_cv_t<T>>) {
    return p && &typeid(*p) == &typeid(T) ? static_cast<T*>(p) : nullptr;
  } else {
    return dynamic_cast<T*>(p);
  }
}

}  // namespace platform
