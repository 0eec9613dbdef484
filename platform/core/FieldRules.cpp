/*
 * Tests and clamps numbers against a field's bounds and words the bounds and the refused number
 * for messages. `Test` builds its text from `Text` and `ShowNumber`, so a bound and a found value
 * are written in the same form.
 */
#include "platform/core/FieldRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/math/CharConv.h"
#include "platform/math/Text.h"

namespace platform {

std::string FieldRange::Text() const {
  using fields::ShowNumber;
  if (min && max && !minOpen && !maxOpen) return ShowNumber(*min) + ".." + ShowNumber(*max);
  std::string low = min ? (minOpen ? "above " : "at least ") + ShowNumber(*min) : std::string();
  std::string high = max ? (maxOpen ? "below " : "at most ") + ShowNumber(*max) : std::string();
  if (!low.empty() && !high.empty()) return low + " and " + high;
  return low + high;
}

std::string FieldRange::Test(double value) const {
  // NaN compares false with both bounds and would pass them, hence the explicit finite test, which
  // applies even without bounds.
  const bool fits = std::isfinite(value) && !(min && (minOpen ? value <= *min : value < *min)) &&
                    !(max && (maxOpen ? value >= *max : value > *max));
  if (fits) return {};
  return "must be " + (min || max ? Text() : std::string("a finite number")) + ", found " + fields::ShowNumber(value);
}

bool FieldRange::Clamp(double& value) const {
  if (!std::isfinite(value)) return false;
  double result = value;
  // A value equal to a closed bound is left alone. For 0..1, -0.5 becomes 0; for "above 0", 0
  // fails, as an open bound has no nearest accepted number. `value` is written only at the end.
  if (min && result <= *min && (minOpen || result < *min)) {
    if (minOpen) return false;
    result = *min;
  }
  if (max && result >= *max && (maxOpen || result > *max)) {
    if (maxOpen) return false;
    result = *max;
  }
  value = result;
  return true;
}

namespace fields {

std::string ShowNumber(double value) {
  // The fewest digits that give the number back, as the member holds it: a float member's
  // 1e20 is 1.00000002e20 as a double but reads "1e+20"; 2147483647 keeps all its digits.
  char shortest[40];
  const bool isFloat = std::isfinite(value) && static_cast<double>(static_cast<float>(value)) == value;
  const auto written = isFloat ? ToCharsScientific(shortest, shortest + sizeof shortest, static_cast<float>(value))
                               : ToCharsScientific(shortest, shortest + sizeof shortest, value);
  if (written.ec != std::errc()) return "nan";
  int digits = 0;
  for (const char* c = shortest; c < written.ptr && *c != 'e'; ++c) digits += (*c >= '0' && *c <= '9') ? 1 : 0;
  *written.ptr = '\0';
  char text[48];
  // At least 9 digits keeps %g from switching to an exponent too early: 100 has one significant
  // digit and would print as "1e+02". 2147483647 is no exact float, so its 10 digits are counted
  // from the double.
  std::snprintf(text, sizeof text, "%.*g", std::max(digits, 9), std::strtod(shortest, nullptr));
  return text;
}

std::string ShowValue(float value) { return FormatFloat(value); }
std::string ShowValue(const Vec3& value) {
  return "(" + FormatFloat(value.x) + ", " + FormatFloat(value.y) + ", " + FormatFloat(value.z) + ")";
}

}  // namespace fields
}  // namespace platform
