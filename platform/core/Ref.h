#pragma once
// The one way to hold another object or component.

#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

/// A handle to an `Object` of type T that reads empty once its target is destroyed, in O(1).
/// Empty by default. Never dangles: a destroyed target's slot changes generation.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Holds `target` (null gives an empty ref).
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  /// A ref to a derived type converts to a ref to its base.
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  /// The target, or null when empty or destroyed.
  T* Get() const {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from Object");
    return static_cast<T*>(Object::Resolve(id_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// True when the ref holds nothing or its target is gone.
  bool IsEmpty() const { return Get() == nullptr; }
  void Reset() { id_ = {}; }

  ObjectId id() const { return id_; }

  /// Two refs are equal when both are empty or both hold the same live object.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.IsEmpty(); }

 private:
  ObjectId id_;
};

}  // namespace platform
