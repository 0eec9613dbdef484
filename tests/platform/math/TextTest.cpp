// Numbers and colours as text.

#include <gtest/gtest.h>

#include "platform/math/Text.h"

namespace platform {
namespace {

// A third needs eight digits before the text reads back as the same float, while 0.1 needs one.
// Whole numbers carry no decimal point.
TEST(FormatFloat, ShortestFormThatReadsBack) {
  EXPECT_EQ(FormatFloat(12.5f), "12.5");
  EXPECT_EQ(FormatFloat(-80.0f), "-80");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(FormatFloat(48.0f), "48");
  EXPECT_EQ(FormatFloat(1.0f / 3.0f), "0.33333334");
}

TEST(Rgba, TextFormRoundTripsToThreeDecimals) {
  const Rgba c(1.0f, 0.5f, 0.0f, 1.0f);
  EXPECT_EQ(FormatRgba(c), "RGBA(1.000, 0.500, 0.000, 1.000)");
  // Writing rounds to three decimals, so 0.1234 returns as 0.123 and 0.9876 as 0.988; what is read
  // back equals the text and not the first value. Three components, another prefix or a word in
  // place of a number are refused.
  const auto back = ParseRgba(FormatRgba(Rgba(0.1234f, 0.9876f, 0.5f, 0.25f)));
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->r, 0.123f, 1e-6f);
  EXPECT_NEAR(back->g, 0.988f, 1e-6f);
  EXPECT_FALSE(ParseRgba("RGBA(1, 2, 3)"));
  EXPECT_FALSE(ParseRgba("RGB(1, 2, 3, 4)"));
  EXPECT_FALSE(ParseRgba("RGBA(1, x, 3, 4)"));
}

struct QuoteCase {
  std::string text;
  // A text of exactly this many bytes is quoted whole; a longer one is cut and its full length
  // added.
  std::size_t maxBytes;
  std::string quoted;
};

class QuoteForMessageTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteForMessageTest, IsShortAndCarriesNoControlCharacter) {
  EXPECT_EQ(QuoteForMessage(GetParam().text, GetParam().maxBytes), GetParam().quoted);
}

// In "abc\xc3\xa9z" the fourth byte begins a two-byte letter that would cross the limit of 4, so
// the letter is dropped whole and three bytes remain of six. The literal before "31m" is split
// because a hex escape takes in all hex digits that follow it.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuoteForMessageTest,
    ::testing::Values(QuoteCase{"jump", 32, "\"jump\""}, QuoteCase{"", 32, "\"\""},
                      QuoteCase{"a\"b\\c", 32, "\"a\\\"b\\\\c\""},
                      QuoteCase{"\x1b[2J\n\t\r\x7f", 32, "\"\\x1B[2J\\n\\t\\r\\x7F\""},
                      // UTF-8 letters pass; the C1 control U+009B and bytes that are not UTF-8 do not.
                      QuoteCase{"caf\xc3\xa9", 32, "\"caf\xc3\xa9\""},
                      QuoteCase{"\xc2\x9b" "31m", 32, "\"\\xC2\\x9B31m\""},
                      QuoteCase{"\xff\xc3", 32, "\"\\xFF\\xC3\""},
                      QuoteCase{"\xc0\xaf", 32, "\"\\xC0\\xAF\""},  // an overlong "/"
                      // Cut after the limit, never inside a character, with the whole length.
                      QuoteCase{"abcdefgh", 4, "\"abcd...\" (8 bytes)"},
                      QuoteCase{"abc\xc3\xa9z", 4, "\"abc...\" (6 bytes)"},
                      QuoteCase{"abcd", 4, "\"abcd\""}));

// 2.26 rounds to 2.3, and whole numbers keep their one decimal.
TEST(FormatVec3, OneDecimal) { EXPECT_EQ(FormatVec3(Vec3(1, 2.26f, -3)), "(1.0, 2.3, -3.0)"); }

}  // namespace
}  // namespace platform
