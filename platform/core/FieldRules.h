#pragma once
// The rules of a field: the numbers it accepts (its range), the checks stated beside it, and
// how a refused value is shown in a message. A data load and a setter test against the same
// rules.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/Types.h"

namespace platform {

/// The numbers a field accepts, stated beside its name in the field table (`Min`, `Max`,
/// `Range`, `Above`, `Below`, `MaxCount`). Bounds apply to each number of the value: the
/// number itself, each of a vector's or colour's components, each element of a list.
struct FieldRange {
  std::optional<double> min;  ///< lowest accepted number (refused itself when `minOpen`)
  std::optional<double> max;  ///< highest accepted number (refused itself when `maxOpen`)
  bool minOpen = false;
  bool maxOpen = false;
  /// Lists: the most elements accepted (0: no cap).
  std::size_t maxCount = 0;

  /// No bound and no cap.
  bool IsAny() const { return !min && !max && maxCount == 0; }
  /// The bounds as a reader sees them: "0..1", "at least 0", "above 0", "at most 500",
  /// "above 0 and at most 180"; empty without bounds.
  std::string Text() const;
  /// Empty when `value` lies within the bounds, else "must be <Text()>, found <value>".
  std::string Test(double value) const;
  /// The nearest accepted number to `value`; false (and `value` unchanged) when there is
  /// none: `value` is not finite, or lies beyond an open bound.
  bool Clamp(double& value) const;
};

/// The checks of one field, shared by its data loads and the setters that use them.
/// `Test` and `Clamp` take one value of the field's value type (a list's element type).
struct FieldRules {
  virtual ~FieldRules() = default;
  FieldRange range;
  /// Empty when the value fits the bounds and every check; else the reason ("must be at
  /// least 0, found -1"; a vector's component is named first: "z: must be ...").
  virtual std::string Test(const void* value) const = 0;
  /// Brings each number of the value within the bounds; false when one cannot be.
  virtual bool Clamp(void* value) const = 0;
};

namespace fields {

/// A list member (`std::vector`): bounds and checks apply to each element.
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };

/// The type a field's bounds and checks look at: the member's, or a list's element type.
template <class M> struct ValueOf { using type = M; };
template <class E, class A> struct ValueOf<std::vector<E, A>> { using type = E; };

/// How many numbers a value of V holds for a field's bounds: 1 for a number, 2..4 for a
/// vector or colour, 0 for anything else (bounds do not apply).
template <class V> constexpr int NumberCount() {
  if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V>) return 0;
  else if constexpr (std::is_arithmetic_v<V>) return 1;
  else if constexpr (std::is_same_v<V, Vec2>) return 2;
  else if constexpr (std::is_same_v<V, Vec3>) return 3;
  else if constexpr (std::is_same_v<V, Vec4> || std::is_same_v<V, Rgba>) return 4;
  else return 0;
}
template <class V> double NumberAt(const V& value, int i) {
  if constexpr (std::is_arithmetic_v<V>) return static_cast<double>(value);
  else if constexpr (std::is_same_v<V, Rgba>) return i == 0 ? value.r : i == 1 ? value.g : i == 2 ? value.b : value.a;
  else return static_cast<double>(value[i]);
}
template <class V> void SetNumberAt(V& value, int i, double number) {
  if constexpr (std::is_arithmetic_v<V>) value = static_cast<V>(number);
  else if constexpr (std::is_same_v<V, Rgba>) (i == 0 ? value.r : i == 1 ? value.g : i == 2 ? value.b : value.a) = static_cast<float>(number);
  else value[i] = static_cast<float>(number);
}
/// "x", "y", "z", "w" for vectors, "r", "g", "b", "a" for colours: how messages name a component.
template <class V> std::string ComponentName(int i) {
  return std::string(1, (std::is_same_v<V, Rgba> ? "rgba" : "xyzw")[i]);
}

/// The bounds and checks of a field whose values are V.
template <class V> struct TypedRules final : FieldRules {
  std::vector<std::function<std::string(const V&)>> checks;

  std::string TestValue(const V& value) const {
    constexpr int n = NumberCount<V>();
    if constexpr (n > 0) {
      for (int i = 0; i < n; ++i) {
        std::string why = range.Test(NumberAt(value, i));
        if (!why.empty()) return n == 1 ? why : ComponentName<V>(i) + ": " + why;
      }
    }
    for (const auto& check : checks) {
      std::string why = check(value);
      if (!why.empty()) return why;
    }
    return {};
  }
  /// The whole member: a list's length and each element, or the one value.
  template <class M> std::string TestMember(const M& member) const {
    if constexpr (IsVector<M>::value) {
      if (range.maxCount != 0 && member.size() > range.maxCount) {
        return "holds " + std::to_string(member.size()) + " elements, at most " + std::to_string(range.maxCount);
      }
      for (std::size_t i = 0; i < member.size(); ++i) {
        std::string why = TestValue(member[i]);
        if (!why.empty()) return "element " + std::to_string(i) + ": " + why;
      }
      return {};
    } else {
      return TestValue(member);
    }
  }
  std::string Test(const void* value) const override { return TestValue(*static_cast<const V*>(value)); }
  bool Clamp(void* value) const override {
    V& v = *static_cast<V*>(value);
    V clamped = v;
    if constexpr (NumberCount<V>() > 0) {
      for (int i = 0; i < NumberCount<V>(); ++i) {
        double number = NumberAt(clamped, i);
        if (!range.Clamp(number)) return false;
        SetNumberAt(clamped, i, number);
      }
    }
    for (const auto& check : checks)
      if (!check(clamped).empty()) return false;
    v = clamped;
    return true;
  }
};

/// The text of a value in a setter's log line ("1", "(1.0, 2.0, 3.0)"); empty for kinds
/// that have no short text.
std::string ShowNumber(double value);
std::string ShowValue(float value);
std::string ShowValue(const Vec3& value);
template <class V> std::string ShowValue(const V& value) {
  if constexpr (std::is_same_v<V, bool>) return value ? "true" : "false";
  else if constexpr (std::is_enum_v<V>) return std::to_string(static_cast<long long>(value));
  else if constexpr (std::is_arithmetic_v<V>) return ShowNumber(static_cast<double>(value));
  else if constexpr (std::is_same_v<V, std::string>) return "\"" + value + "\"";
  else return {};
}

}  // namespace fields
}  // namespace platform
