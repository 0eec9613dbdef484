/*
 * Converts floats and doubles to text and back, with the route fixed at compile time: the
 * functions in `platform` forward to `<charconv>` when the feature macro is set, else to
 * `portable`. The portable writers settle special values first, then search for the fewest digits
 * that survive a round trip through `strtof` or `strtod`, and lay those out in fixed or scientific
 * form. The portable reader marks out how far a number extends by its own grammar and leaves only
 * that stretch to the C library. Nothing is kept between calls, and output goes to the caller's
 * range without a terminating null.
 */
#include "platform/math/CharConv.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

// The standard library says it has floating-point to_chars and from_chars by this macro.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define TINTRAIL_STANDARD_CHARCONV 1
#else
#define TINTRAIL_STANDARD_CHARCONV 0
#endif

namespace platform {
namespace portable {
namespace {

// A positive decimal: `mantissa` has exactly `digits` digits (the first is not 0) and the
// number is mantissa x 10^(exponent - digits + 1), so `exponent` is that of its first digit.
struct Decimal {
  // 12.5 is held as mantissa 125, digits 3, exponent 1: 125 x 10^(1 - 3 + 1) = 12.5.
  std::uint64_t mantissa = 0;
  int digits = 0;
  int exponent = 0;
};

// `n` must stay at 19 or below for the result to fit 64 bits; the callers pass at most 17, the
// digit limit for a double.
std::uint64_t PowerOfTen(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// A float is read with `strtof` directly, because reading a double and then narrowing it would
// round twice and could land on a neighbouring float.
template <class T> T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

template <class T> bool RoundTrips(const Decimal& d, T value) {
  char text[48];
  // The mantissa is written as a whole number, so 12.5 is tested as "125e-1" and no decimal point
  // is involved. A candidate that overflows reads as infinity and so never equals the finite
  // `value`.
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.mantissa), d.exponent - d.digits + 1);
  return ReadBack<T>(text) == value;
}

// The fewest digits that read back to `value` (finite and above zero) and, of those, the
// ones nearest to it. The nearest decimal of each length is printf's rounding; when that
// one misses, the next one up or down (the reading of decimals is not symmetric at powers of
// two) may still hit.
template <class T> Decimal Shortest(T value) {
  // 9 for float and 17 for double.
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    char text[48];
    // `%e` puts one digit before the point, so `digits - 1` after it gives `digits` in all.
    // Widening a float to double is exact, so the rounding starts from the true value.
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    Decimal nearest;
    nearest.digits = digits;
    const char* c = text;
    // Gathers the digits and passes over the point: "1.25e+01" becomes mantissa 125, and the
    // exponent after the 'e' becomes 1.
    for (; *c && *c != 'e'; ++c)
      if (*c >= '0' && *c <= '9') nearest.mantissa = nearest.mantissa * 10 + static_cast<std::uint64_t>(*c - '0');
    nearest.exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    Decimal found;
    if (RoundTrips(nearest, value)) {
      found = nearest;
    } else {
      Decimal up = nearest;
      // A carry out of the top digit would break the exact digit count: 999 + 1 is stored as 100
      // with the exponent one higher.
      if (++up.mantissa == PowerOfTen(digits)) {
        up.mantissa = PowerOfTen(digits - 1);
        ++up.exponent;
      }
      Decimal down = nearest;
      // Below a power of ten the next decimal of the same length lies in the decade beneath: 100
      // steps down to 999 with the exponent one lower.
      if (down.mantissa == PowerOfTen(digits - 1)) {
        down.mantissa = PowerOfTen(digits) - 1;
        --down.exponent;
      } else {
        --down.mantissa;
      }
      // The order of the two tests does not matter: `nearest` lies between them, so if both read
      // back to `value` it would have too. When neither does, one more digit is tried.
      if (RoundTrips(up, value)) found = up;
      else if (RoundTrips(down, value)) found = down;
      else continue;
    }
    // Dropping trailing zeros leaves `exponent` alone, since it belongs to the first digit: 120
    // with exponent 2 becomes 12 with exponent 2, still 120.
    while (found.digits > 1 && found.mantissa % 10 == 0) {
      found.mantissa /= 10;
      --found.digits;
    }
    return found;
  }
  // max_digits10 digits always read back; not reached.
  Decimal exact;
  exact.mantissa = 0;
  return exact;
}

// All or nothing: when the text is too long, no byte of the range is written and `ptr` is `last`.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// "inf", "-nan", "0", "-0e+00" and the like; empty for an ordinary number.
template <class T> std::string Special(T value, bool scientific) {
  // `signbit` also sees the sign of -0 and of a NaN, which `value < 0` would miss.
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + (scientific ? "0e+00" : "0");
  return {};
}

std::string ScientificText(const Decimal& d) {
  const std::string digits = std::to_string(d.mantissa);
  std::string out = digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char exponent[16];
  // The exponent has at least two digits and grows to three when needed: "e+01", "e-05", "e+100".
  // The sign is written separately, hence the `abs`.
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return out + exponent;
}

template <class T> std::string PlainText(T magnitude, const Decimal& d) {
  const std::string scientific = ScientificText(d);
  // Works out the length of the fixed form before building it. 0.001 takes 5 characters, as does
  // "1e-03", and the tie goes to fixed; 0.0001 takes 6 against 5 and becomes "1e-04".
  std::size_t fixedLength = 0;
  if (d.exponent >= d.digits - 1) fixedLength = static_cast<std::size_t>(d.exponent) + 1;
  else if (d.exponent >= 0) fixedLength = static_cast<std::size_t>(d.digits) + 1;
  else fixedLength = static_cast<std::size_t>(d.digits + 1 - d.exponent);
  if (fixedLength > scientific.size()) return scientific;
  const std::string digits = std::to_string(d.mantissa);
  // A whole number in fixed form is written exactly: every one of its digits counts.
  if (d.exponent >= d.digits - 1) {
    char text[400];
    // Padding the shortest digits with zeros would give a different number: the float 134217728
    // has shortest digits 13421773, which would print as 134217730. The buffer is ample, because
    // this point is reached only when the fixed form is no longer than the scientific one.
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(magnitude));
    return text;
  }
  if (d.exponent >= 0) {
    // For 125 with exponent 1 the point goes after two digits: "12.5".
    const std::size_t point = static_cast<std::size_t>(d.exponent) + 1;
    return digits.substr(0, point) + "." + digits.substr(point);
  }
  // Exponent -3 puts two zeros after the point, so 125 becomes "0.00125".
  return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
}

template <class T> std::to_chars_result WritePlain(char* first, char* last, T value) {
  // Must come first: `Shortest` needs a finite value above zero. The sign is taken off here and
  // put back in front of the finished text.
  if (const std::string special = Special(value, false); !special.empty()) return Put(first, last, special);
  const T magnitude = std::fabs(value);
  return Put(first, last, (value < 0 ? "-" : "") + PlainText(magnitude, Shortest(magnitude)));
}

template <class T> std::to_chars_result WriteScientific(char* first, char* last, T value) {
  if (const std::string special = Special(value, true); !special.empty()) return Put(first, last, special);
  const T magnitude = std::fabs(value);
  return Put(first, last, (value < 0 ? "-" : "") + ScientificText(Shortest(magnitude)));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether [at, last) starts with `word`, in any case.
bool StartsWithWord(const char* at, const char* last, const char* word) {
  // `word` must be lower case, as only the text is folded. The length test comes before any
  // indexing because the range need not end in a null.
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(last - at) < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = at[i] >= 'A' && at[i] <= 'Z' ? static_cast<char>(at[i] - 'A' + 'a') : at[i];
    if (c != word[i]) return false;
  }
  return true;
}

// Scans the number by hand, so that what `strtod` would also take, such as leading spaces, '+' or
// hexadecimal, stays out: "0x10" reads as 0 with `ptr` at the 'x'.
template <class T> std::from_chars_result Read(const char* first, const char* last, T& value) {
  const char* c = first;
  const bool negative = c < last && *c == '-';
  if (negative) ++c;
  if (StartsWithWord(c, last, "inf")) {
    // A partial "infinit" counts as "inf", leaving `ptr` at the second 'i'.
    c += StartsWithWord(c, last, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {c, std::errc()};
  }
  if (StartsWithWord(c, last, "nan")) {
    c += 3;
    // "nan(chars)": letters, digits and underscores between the parentheses.
    if (c < last && *c == '(') {
      const char* close = c + 1;
      while (close < last && (IsDigit(*close) || (*close >= 'a' && *close <= 'z') || (*close >= 'A' && *close <= 'Z') ||
                              *close == '_'))
        ++close;
      // Without a closing parenthesis only "nan" is consumed.
      if (close < last && *close == ')') c = close + 1;
    }
    value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
    return {c, std::errc()};
  }
  bool anyDigit = false;
  // Tells a real zero from an underflow: "0e5" is zero, while "1e-999" has a non-zero digit yet
  // reads as 0.
  bool nonZero = false;
  for (; c < last && IsDigit(*c); ++c) {
    anyDigit = true;
    nonZero = nonZero || *c != '0';
  }
  if (c < last && *c == '.') {
    ++c;
    for (; c < last && IsDigit(*c); ++c) {
      anyDigit = true;
      nonZero = nonZero || *c != '0';
    }
  }
  // A lone "-" or "." ends here, with `ptr` back at `first` rather than past the sign.
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (c < last && (*c == 'e' || *c == 'E')) {
    // The exponent is scanned with its own pointer and accepted only if it has a digit; "1e+"
    // reads as 1 with `ptr` at the 'e'.
    const char* e = c + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    if (e < last && IsDigit(*e)) {
      while (e < last && IsDigit(*e)) ++e;
      c = e;
    }
  }
  // `strtof` and `strtod` need a terminated string, which the caller's range need not be.
  const std::string text(first, c);
  const T read = ReadBack<T>(text.c_str());
  // Spelled-out infinities have already returned, so an infinity here means overflow. `ptr` still
  // moves past the number.
  if (std::isinf(read) || (read == 0 && nonZero)) return {c, std::errc::result_out_of_range};
  value = read;
  return {c, std::errc()};
}

}  // namespace

// Float has its own instantiation so that digits are tested at float precision: 0.1f gives "0.1",
// where the same value as a double would need 0.10000000149011612.
std::to_chars_result ToChars(char* first, char* last, float value) { return WritePlain(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return WritePlain(first, last, value); }
std::to_chars_result ToCharsScientific(char* first, char* last, float value) {
  return WriteScientific(first, last, value);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double value) {
  return WriteScientific(first, last, value);
}

std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision) {
  if (precision < 0 || precision > 1000) return {last, std::errc::invalid_argument};
  // Zero is not handled here, since it needs its digits too: precision 2 gives "0.00e+00".
  if (std::isnan(value) || std::isinf(value)) return Put(first, last, Special(value, true));
  // The 32 extra bytes cover the sign, first digit, point, exponent and terminator; the `resize`
  // below then cuts the text to what was written.
  std::string text(static_cast<std::size_t>(precision) + 32, '\0');
  const int n = std::snprintf(text.data(), text.size(), "%.*e", precision, value);
  text.resize(static_cast<std::size_t>(n));
  return Put(first, last, text);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}

}  // namespace portable

#if TINTRAIL_STANDARD_CHARCONV
// Without a format argument `std::to_chars` picks the shorter of fixed and scientific, the choice
// `PlainText` makes by hand.
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result ToCharsScientific(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
bool UsesStandardCharConv() { return true; }
#else
std::to_chars_result ToChars(char* first, char* last, float value) { return portable::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return portable::ToChars(first, last, value); }
std::to_chars_result ToCharsScientific(char* first, char* last, float value) {
  return portable::ToCharsScientific(first, last, value);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double value) {
  return portable::ToCharsScientific(first, last, value);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision) {
  return portable::ToCharsScientific(first, last, value, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return portable::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return portable::FromChars(first, last, value);
}
bool UsesStandardCharConv() { return false; }
#endif

}  // namespace platform
