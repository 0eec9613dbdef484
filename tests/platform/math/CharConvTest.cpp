// Floating-point numbers to text and back: the same texts on every build. The tables run on
// the desktop (the standard library's conversions) and in the browser build (the portable
// ones); where the standard library has them, the portable versions are also held to it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/math/CharConv.h"

namespace platform {
namespace {

// Writes floats and doubles as text, reads texts back, and holds both directions to exact
// expectations. Fixed tables give the text, error code and character count for chosen values,
// among them zeros, infinities, NaNs and the ends of the range. After them, SampleValues feeds
// seeded samples to two template checks: ExpectRoundTrips writes and reads through the same
// functions as the tables, and ExpectSameTexts puts the portable functions beside std::to_chars
// and std::from_chars. The texts carry no closing zero, so a string is built from the buffer's
// start up to the returned pointer.
template <class T> std::string Plain(T value) {
  char text[64];
  const auto r = ToChars(text, text + sizeof text, value);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(text, r.ptr);
}

// Passes no precision, so the shortest digits are asked for. 64 characters are ample: the longest
// double in this form, such as -1.7976931348623157e+308, takes 24. EXPECT rather than ASSERT,
// because ASSERT cannot be used in a function that returns a value.
template <class T> std::string Scientific(T value) {
  char text[64];
  const auto r = ToCharsScientific(text, text + sizeof text, value);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(text, r.ptr);
}

struct FloatText {
  float value;
  const char* plain;
  const char* scientific;
};

class FloatToChars : public ::testing::TestWithParam<FloatText> {};

// Compares characters, not numbers, so the sign of zero and of NaN counts as well.
TEST_P(FloatToChars, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(Plain(GetParam().value), GetParam().plain);
  EXPECT_EQ(Scientific(GetParam().value), GetParam().scientific);
}

// The plain form takes whichever notation is shorter: 12.5 needs 4 characters against 8 for
// 1.25e+01, while 0.0001 needs 6 against 5 for 1e-04. 123456792 shows the two digit rules side by
// side: the scientific text stops at 1.2345679, enough to find the float again, but the fixed text
// ends in the true 2 and not in a filler 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToChars,
    ::testing::Values(FloatText{12.5f, "12.5", "1.25e+01"}, FloatText{-80.0f, "-80", "-8e+01"},
                      FloatText{0.1f, "0.1", "1e-01"}, FloatText{1.0f / 3.0f, "0.33333334", "3.3333334e-01"},
                      // Scientific is shorter: 1e-04 beats 0.0001 and 1e+05 beats 100000.
                      FloatText{0.0001f, "1e-04", "1e-04"}, FloatText{100000.0f, "1e+05", "1e+05"},
                      FloatText{1234.0f, "1234", "1.234e+03"}, FloatText{1e20f, "1e+20", "1e+20"},
                      // A whole number written in fixed form keeps every digit it has.
                      FloatText{123456792.0f, "123456792", "1.2345679e+08"},
                      FloatText{16777216.0f, "16777216", "1.6777216e+07"},
                      FloatText{1e-45f, "1e-45", "1e-45"},  // the smallest subnormal
                      FloatText{std::numeric_limits<float>::max(), "3.4028235e+38", "3.4028235e+38"},
                      FloatText{0.0f, "0", "0e+00"}, FloatText{-0.0f, "-0", "-0e+00"},
                      FloatText{std::numeric_limits<float>::infinity(), "inf", "inf"},
                      FloatText{-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
                      FloatText{std::numeric_limits<float>::quiet_NaN(), "nan", "nan"},
                      FloatText{-std::numeric_limits<float>::quiet_NaN(), "-nan", "-nan"}));

// Separate from FloatText so that the values keep their double precision; 0.1 stored as a float
// would need many more digits when written as a double.
struct DoubleText {
  double value;
  const char* plain;
  const char* scientific;
};

class DoubleToChars : public ::testing::TestWithParam<DoubleText> {};

TEST_P(DoubleToChars, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(Plain(GetParam().value), GetParam().plain);
  EXPECT_EQ(Scientific(GetParam().value), GetParam().scientific);
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold; the literal itself rounds to the even
// neighbour ...992, and that is the text expected.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleToChars,
    ::testing::Values(DoubleText{0.1, "0.1", "1e-01"}, DoubleText{1.0 / 3.0, "0.3333333333333333", "3.333333333333333e-01"},
                      DoubleText{1e23, "1e+23", "1e+23"}, DoubleText{5e-324, "5e-324", "5e-324"},
                      DoubleText{9007199254740993.0, "9007199254740992", "9.007199254740992e+15"},
                      DoubleText{123456789012345680.0, "123456789012345680", "1.2345678901234568e+17"},
                      DoubleText{std::numeric_limits<double>::max(), "1.7976931348623157e+308",
                                 "1.7976931348623157e+308"},
                      DoubleText{-2.5e-300, "-2.5e-300", "-2.5e-300"}));

// The precision counts digits after the point, trailing zeros included, so 1e18 gives 1.0e+18.
// Rounding may carry into the exponent: 9.96 with one decimal becomes 10.0, hence 1.0e+19.
// Infinity has no digits to round and ignores the precision.
TEST(ToCharsScientific, WithAPrecisionRoundsToThatManyDecimals) {
  const auto text = [](double value, int precision) {
    char out[64];
    const auto r = ToCharsScientific(out, out + sizeof out, value, precision);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(out, r.ptr);
  };
  EXPECT_EQ(text(1234.5, 1), "1.2e+03");
  EXPECT_EQ(text(1e18, 1), "1.0e+18");
  EXPECT_EQ(text(9.96e18, 1), "1.0e+19");
  EXPECT_EQ(text(-0.000123456, 3), "-1.235e-04");
  EXPECT_EQ(text(std::numeric_limits<double>::infinity(), 1), "inf");
}

// 12.5 needs four characters and fails in three; 1.5 fills the three exactly and succeeds, because
// no room is kept for a closing zero.
TEST(ToChars, ReportsAShortBuffer) {
  char out[3];
  EXPECT_EQ(ToChars(out, out + sizeof out, 12.5f).ec, std::errc::value_too_large);
  EXPECT_EQ(portable::ToChars(out, out + sizeof out, 12.5f).ec, std::errc::value_too_large);
  EXPECT_EQ(portable::ToChars(out, out + sizeof out, 1.5).ec, std::errc());
}

// One text and the result expected of it. An invalid text consumes 0 characters, whereas an
// out-of-range one is consumed whole: 1e400 reports 5.
struct TextRead {
  const char* text;
  std::errc ec;
  int consumed;  // characters read
  double value;  // read as a float and as a double; NaN: any NaN of the sign given
  bool floatOutOfRange = false;  // finite for a double but out of a float's range
};

class FromCharsTable : public ::testing::TestWithParam<TextRead> {};

// Reads the text into a double and then into a float. The float's code and length are checked
// before the early return, so rows that fail are covered for both types.
TEST_P(FromCharsTable, ReadsAsTheStandardDoes) {
  const TextRead& c = GetParam();
  const char* last = c.text + std::strlen(c.text);
  // 7 is the value of no row, so finding it afterwards shows that the read did not write to the
  // variable.
  double d = 7.0;
  const auto rd = FromChars(c.text, last, d);
  EXPECT_EQ(rd.ec, c.ec);
  EXPECT_EQ(rd.ptr - c.text, c.consumed);
  float f = 7.0f;
  const auto rf = FromChars(c.text, last, f);
  EXPECT_EQ(rf.ptr - c.text, c.consumed);
  // The double accepts these texts while the float refuses them, so the row's own code applies to
  // the double alone. The length is the same for both.
  if (c.floatOutOfRange) {
    EXPECT_EQ(rf.ec, std::errc::result_out_of_range);
    EXPECT_EQ(f, 7.0f) << "a value out of range leaves the variable as it was";
  } else {
    EXPECT_EQ(rf.ec, c.ec);
  }
  if (c.ec != std::errc()) {
    EXPECT_EQ(d, 7.0) << "a failed read leaves the variable as it was";
    return;
  }
  // NaN compares unequal even to itself, so the class of the value and its sign are tested
  // instead.
  if (std::isnan(c.value)) {
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(std::signbit(d), std::signbit(c.value));
  } else {
    EXPECT_EQ(d, c.value);
    // -0.0 == 0.0 holds, so the comparison above cannot tell them apart; the sign bit can.
    EXPECT_EQ(std::signbit(d), std::signbit(c.value));
    if (!c.floatOutOfRange) {
      // Skipped for rows out of a float's range, where the conversion would have no finite float
      // to give.
      EXPECT_EQ(f, static_cast<float>(c.value));
    }
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The limits sit close to the rounding edges. 3.4028236e38 lies just past the halfway point
// between the largest float and 2^128, so it overflows. 2e-324 is below half of the smallest
// subnormal double, about 4.94e-324, so it would round to zero. 0e999999 is zero whatever its
// exponent and stays in range.
INSTANTIATE_TEST_SUITE_P(
    Table, FromCharsTable,
    ::testing::Values(
        TextRead{"1.5", std::errc(), 3, 1.5}, TextRead{"-0", std::errc(), 2, -0.0}, TextRead{".5", std::errc(), 2, 0.5},
        TextRead{"5.", std::errc(), 2, 5.0}, TextRead{"2.5e3x", std::errc(), 5, 2500.0},
        // An exponent without digits is not part of the number.
        TextRead{"1e", std::errc(), 1, 1.0}, TextRead{"1e+", std::errc(), 1, 1.0},
        TextRead{"0x10", std::errc(), 1, 0.0},  // no hexadecimal in the general format
        TextRead{"+1", std::errc::invalid_argument, 0, 0}, TextRead{" 1", std::errc::invalid_argument, 0, 0},
        TextRead{"-", std::errc::invalid_argument, 0, 0}, TextRead{".", std::errc::invalid_argument, 0, 0},
        TextRead{"", std::errc::invalid_argument, 0, 0}, TextRead{"inf", std::errc(), 3, kInf},
        TextRead{"-Infinity", std::errc(), 9, -kInf}, TextRead{"infin", std::errc(), 3, kInf},
        TextRead{"NaN", std::errc(), 3, kNaN}, TextRead{"-nan(0x1f)", std::errc(), 10, -kNaN},
        TextRead{"nan(", std::errc(), 3, kNaN},
        // Too large, or so small that only zero is left, is out of range; a subnormal is not.
        TextRead{"1e39", std::errc(), 4, 1e39, true}, TextRead{"1e-50", std::errc(), 5, 1e-50, true},
        TextRead{"1e-40", std::errc(), 5, 1e-40}, TextRead{"3.4028236e38", std::errc(), 12, 3.4028236e38, true},
        TextRead{"1e400", std::errc::result_out_of_range, 5, 0}, TextRead{"2e-324", std::errc::result_out_of_range, 6, 0},
        TextRead{"0e999999", std::errc(), 8, 0.0}));

// Bit patterns from a seeded generator: finite, subnormal, infinite and NaN values alike.
template <class T, class Bits> std::vector<T> SampleValues(int count) {
  // The fixed seed and the generator's standard-defined sequence give the same values on each run,
  // so a failure can be repeated.
  std::mt19937_64 random(27);
  std::vector<T> values;
  for (int i = 0; i < count; ++i) {
    // For a 32-bit type the cast keeps the low half of the 64 random bits. Bits must be as wide as
    // T, since the copy below takes sizeof value bytes from it.
    const Bits bits = static_cast<Bits>(random());
    T value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  // Powers of two and their neighbours, where a decimal's reading is not symmetric.
  for (int e = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits; e < std::numeric_limits<T>::max_exponent;
       e += 3) {
    // The exponents start at the smallest subnormal: -125 - 24 = -149 for float and -1021 - 53 =
    // -1074 for double. In steps of 3 they end at 127 and 1023, so no power overflows.
    const T p = std::ldexp(T(1), e);
    values.push_back(p);
    // Floats below a power of two lie half as far apart as those above it. For the smallest
    // subnormal this neighbour is zero.
    values.push_back(std::nextafter(p, T(0)));
    values.push_back(std::nextafter(p, std::numeric_limits<T>::infinity()));
  }
  // Gives 1001, 2002 and so on up to 3001999, all whole numbers below 2^24 and therefore exact in
  // a float too.
  for (T i = 1; i < 3000; ++i) values.push_back(i * 1000 + i);
  return values;
}

template <class T> void ExpectRoundTrips(const std::vector<T>& values) {
  for (const T value : values) {
    // The text of a NaN does not carry its payload bits, so a comparison of bits could not hold.
    if (std::isnan(value)) continue;
    for (const bool scientific : {false, true}) {
      const std::string text = scientific ? Scientific(value) : Plain(value);
      T back = 0;
      const auto r = FromChars(text.data(), text.data() + text.size(), back);
      ASSERT_EQ(r.ec, std::errc()) << text;
      // The reader must use up the whole text; stopping early could still yield the right value.
      ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
      // Bits instead of ==, so that a lost minus sign on zero is noticed.
      ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
  }
}

TEST(CharConv, EveryValueReadsBackToItsOwnBits) {
  ExpectRoundTrips(SampleValues<float, std::uint32_t>(1000));
  ExpectRoundTrips(SampleValues<double, std::uint64_t>(1000));
}

// Writes each value with both implementations in both notations, then reads the scientific text
// with both. The code, the end pointer and the bits must agree.
template <class T> void ExpectSameTexts(const std::vector<T>& values) {
  for (const T value : values) {
    char ours[64];
    char theirs[64];
    const auto a = portable::ToChars(ours, ours + sizeof ours, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    ASSERT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr));
    const auto c = portable::ToCharsScientific(ours, ours + sizeof ours, value);
    const auto d = std::to_chars(theirs, theirs + sizeof theirs, value, std::chars_format::scientific);
    ASSERT_EQ(std::string(ours, c.ptr), std::string(theirs, d.ptr));
    if (std::isnan(value)) continue;
    const std::string text(theirs, d.ptr);
    // Both start at 1, so a read that fails on both sides and writes nothing still compares equal.
    T mine = 1;
    T standard = 1;
    const auto e = portable::FromChars(text.data(), text.data() + text.size(), mine);
    const auto f = std::from_chars(text.data(), text.data() + text.size(), standard);
    ASSERT_EQ(e.ec, f.ec) << text;
    ASSERT_EQ(e.ptr, f.ptr) << text;
    ASSERT_EQ(std::memcmp(&mine, &standard, sizeof mine), 0) << text;
  }
}

TEST(CharConv, PortableTextsAreTheStandardLibrarys) {
  // Where the unqualified functions do not use the standard library there is no reference, and the
  // skip returns from the test here.
  if (!UsesStandardCharConv()) GTEST_SKIP() << "this standard library has no floating-point to_chars to compare with";
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // The guard matters at build time as well: the floating-point std::to_chars calls are resolved
  // when ExpectSameTexts is instantiated, and without these two lines it is not.
  ExpectSameTexts(SampleValues<float, std::uint32_t>(10000));
  ExpectSameTexts(SampleValues<double, std::uint64_t>(10000));
#endif
}

}  // namespace
}  // namespace platform
