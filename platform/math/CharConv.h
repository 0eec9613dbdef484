#pragma once
// Floating-point numbers to text and back, the same on every build: the standard library's
// `std::to_chars` and `std::from_chars` where it has them for floats and doubles, else
// (the browser build's standard library) the portable versions below, which write and read
// exactly the same texts. Log lines, labels, recorded timelines and data files rely on that.

#include <charconv>
#include <concepts>
#include <system_error>

namespace platform {

/// The shortest text that reads back to `value` (12.5 -> "12.5", -80 -> "-80", 1e20f ->
/// "1e+20"), fixed or scientific, whichever is shorter (fixed on a tie), as the plain
/// `std::to_chars(first, last, value)` writes it: "inf", "-inf", "nan" and "-nan" for the
/// special values. `ec` is `value_too_large` when the text does not fit in [first, last).
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
/// The shortest digits that read back to `value`, in scientific form: 12.5 -> "1.25e+01".
std::to_chars_result ToCharsScientific(char* first, char* last, float value);
std::to_chars_result ToCharsScientific(char* first, char* last, double value);
/// `value` in scientific form with `precision` (0..1000) digits after the point, rounded to
/// nearest: 1234.5, 1 -> "1.2e+03".
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision);

/// Reads a number at `first` as `std::from_chars(first, last, value)` does (general format):
/// an optional '-', digits with an optional point and exponent, or "inf", "infinity", "nan",
/// "nan(...)" in any case; no leading space or '+'. `ptr` is past what was read. `ec` is
/// `invalid_argument` when nothing there is a number, `result_out_of_range` when the number
/// is finite but too large for the type or a non-zero number too small to be anything but
/// zero; in both cases `value` is left as it was.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
/// Whole numbers: `std::from_chars` itself (every standard library has it).
template <std::integral T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  return std::from_chars(first, last, value);
}

/// The portable versions, built on `snprintf` and `strtod`/`strtof` (both correctly rounded in
/// the C libraries we build with). The calls above use them where the standard library lacks
/// floating-point `to_chars`/`from_chars`; on the other builds they are there for the tests
/// that hold them to the standard library's texts.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToCharsScientific(char* first, char* last, float value);
std::to_chars_result ToCharsScientific(char* first, char* last, double value);
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace portable

/// True when the calls above are the standard library's own.
bool UsesStandardCharConv();

}  // namespace platform
