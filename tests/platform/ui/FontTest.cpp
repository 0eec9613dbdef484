// The baked font: measuring, line breaking, alignment, and fonts that cannot be read.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"

#include <glm/common.hpp>

namespace platform {
namespace {

// Checks that a font file becomes an atlas of glyphs and that text is measured, broken into lines
// and placed as quads from it. Most tests share the font that Font::Get keeps for the default
// path, while others construct a Font straight from a file, either to compare the two or to see
// how an unreadable file is handled. Expected positions are built from the font's own widths and
// line heights, so the tests state relations between results instead of fixed glyph sizes.
const Font& Dejavu() { return Font::Get(); }

TextSettings Size(float size, TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = false) {
  return TextSettings{size, 1.0f, wrap, alignment};
}

LayoutRect InkBox(const TextLayout& layout) {
  // The box starts inside out so that the first quad replaces both corners. A layout without quads
  // returns it that way, so callers must check for quads first.
  LayoutRect box{Vec2(1e9f), Vec2(-1e9f)};
  for (const TextQuad& q : layout.quads) {
    box.min = glm::min(box.min, q.min);
    box.max = glm::max(box.max, q.max);
  }
  return box;
}

TEST(FontTest, TheDefaultFontBakesAnAtlasOfWhiteGlyphs) {
  const Font& font = Dejavu();
  ASSERT_TRUE(font.valid());
  const Bitmap& atlas = font.atlas();
  // This has to stop the test on failure, because the loop below reads four bytes per pixel up to
  // i + 3.
  ASSERT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width) * atlas.height * 4);
  int covered = 0;
  for (std::size_t i = 0; i < atlas.rgba.size(); i += 4) {
    EXPECT_EQ(atlas.rgba[i], 255);
    // The glyph shapes are in the alpha byte; the colour bytes stay white so that a label's colour
    // can tint them. A blank atlas would pass the white check but fail the count.
    if (atlas.rgba[i + 3] > 0) ++covered;
  }
  EXPECT_GT(covered, 10000);
  // The same file is baked once.
  EXPECT_EQ(&Font::Get(Font::kDefaultPath), &font);
}

class BuiltInFont : public ::testing::TestWithParam<std::string> {};

// Compares the font that Get returns for the plain path with one constructed from the same file.
// The second path names the directory twice, as in dejavu/../dejavu/DejaVuSans-Bold.ttf, so the
// strings differ while the file is the same.
TEST_P(BuiltInFont, IsTheSameAsBakingTheFileNow) {
  const std::filesystem::path path = GetParam();
  // The same file under another name is read and baked at run time.
  const std::string samePath = (path.parent_path() / ".." / path.parent_path().filename() / path.filename()).string();
  // A machine without this font skips the case instead of failing it.
  if (!std::ifstream(samePath)) GTEST_SKIP() << path << " is not installed";
  LogCapture log;
  const Font fromFile(samePath);
  ASSERT_TRUE(fromFile.valid());
  const Font& builtIn = Font::Get(path.string());
  ASSERT_TRUE(builtIn.valid());
  // Comparing inside EXPECT_TRUE makes a failure print this message instead of raw atlas bytes.
  EXPECT_TRUE(builtIn.atlas().rgba == fromFile.atlas().rgba) << "the atlases differ";
  // The metrics are compared exactly, without a tolerance, since both fonts must give identical
  // numbers.
  EXPECT_EQ(builtIn.LineHeight(40), fromFile.LineHeight(40));
  EXPECT_EQ(builtIn.Ascent(40), fromFile.Ascent(40));
  // Kerned pairs, Latin-1 letters and a character outside the atlas.
  for (const char* text : {"AVATAR To Wa", "Tintrail: niveau d\u00e9j\u00e0 fini", "yT.,\u00c5\u00ff \u4e2d"}) {
    const TextLayout a = builtIn.Layout(text, Size(37), LayoutRect{{0, 0}, {900, 100}});
    const TextLayout b = fromFile.Layout(text, Size(37), LayoutRect{{0, 0}, {900, 100}});
    // The loop indexes both layouts by the first one's count, so unequal counts must end the test
    // here.
    ASSERT_EQ(a.quads.size(), b.quads.size()) << text;
    for (std::size_t i = 0; i < a.quads.size(); ++i) {
      // The position shows differences in advance or kerning, the texture corner below differences
      // in where the glyph lies in the atlas.
      EXPECT_EQ(a.quads[i].min, b.quads[i].min) << text << " glyph " << i;
      EXPECT_EQ(a.quads[i].uvMax, b.quads[i].uvMax) << text << " glyph " << i;
    }
    EXPECT_EQ(builtIn.MeasureWidth(text, 37), fromFile.MeasureWidth(text, 37)) << text;
  }
  EXPECT_LT(builtIn.MeasureWidth("AV", 100), builtIn.MeasureWidth("A", 100) + builtIn.MeasureWidth("V", 100))
      << "kerning pulls A and V together";
}

// The default font and the bold one the game's labels use.
INSTANTIATE_TEST_SUITE_P(Fonts, BuiltInFont,
                         ::testing::Values(std::string(Font::kDefaultPath),
                                           std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // A path contains slashes, which test names may not, so the index picks
                           // the name. A third font would need a name of its own, as a repeated
                           // Bold is rejected.
                           return info.index == 0 ? std::string("Regular") : std::string("Bold");
                         });

TEST(FontTest, WidthGrowsWithTheTextAndTheSize) {
  const Font& font = Dejavu();
  const float one = font.MeasureWidth("8", 40);
  // Without this a font that measures everything as zero would pass the multiples below.
  EXPECT_GT(one, 10.0f);
  EXPECT_NEAR(font.MeasureWidth("88", 40), 2 * one, 1e-3f);
  EXPECT_NEAR(font.MeasureWidth("8888", 40), 4 * one, 1e-3f);
  // Width is linear in the size as well: four digits at twice the size are as wide as eight at 40.
  EXPECT_NEAR(font.MeasureWidth("8888", 80), 8 * one, 1e-3f);
  EXPECT_GT(font.MeasureWidth("WWW", 40), font.MeasureWidth("iii", 40));
  // The widest line counts.
  EXPECT_NEAR(font.MeasureWidth("88\n8888\n8", 40), 4 * one, 1e-3f);
  EXPECT_EQ(font.MeasureWidth("", 40), 0.0f);
}

TEST(FontTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
  const Font& font = Dejavu();
  const float line = font.LineHeight(40);
  // The empty line between B and C counts, which makes four lines.
  EXPECT_NEAR(font.Measure("A\nB\n\nC", Size(40), 0).y, 4 * line, 1e-3f);

  // Wrapping keeps each line within the width; the words move down.
  const float word = font.MeasureWidth("level", 40);
  // Two words and a space fit into 2.5 word widths and three words do not, so four words need two
  // lines. y points up, so the box hangs down from 0.
  const LayoutRect box{Vec2(0, -1000), Vec2(word * 2.5f, 0)};
  const TextLayout wrapped = font.Layout("level level level level", Size(40, TextAnchor::UpperLeft, true), box);
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.size.x, box.width());
  // The same text in the same box stays on one line when wrapping is off, even though it
  // overflows.
  EXPECT_EQ(font.Layout("level level level level", Size(40), box).lineCount, 1);
  // A word longer than the line stays whole.
  EXPECT_EQ(font.Layout("unbreakable", Size(40, TextAnchor::UpperLeft, true), LayoutRect{Vec2(0), Vec2(10)}).lineCount, 1);
}

struct AlignCase {
  std::string name;
  TextAnchor alignment;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 upper, 1 middle, 2 lower
};

class FontAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(FontAlignTest, AlignmentPlacesTheTextInTheBox) {
  const Font& font = Dejavu();
  const LayoutRect box{Vec2(100, 200), Vec2(900, 1200)};
  const TextLayout layout = font.Layout("Score 88", Size(40, GetParam().alignment), box);
  // InkBox gives a meaningful box only when there is at least one quad.
  ASSERT_FALSE(layout.quads.empty());
  const LayoutRect ink = InkBox(layout);
  const float width = font.MeasureWidth("Score 88", 40);
  const float line = font.LineHeight(40);
  // Expected left edge of the line for each column, indexed by the case. For the centre it is 500
  // - width / 2, for the right 900 - width.
  const float x[3] = {box.min.x, box.center().x - width / 2, box.max.x - width};
  // Expected top of the line for each row, with y pointing up: 1200 for upper, 700 + line / 2 for
  // middle and 200 + line for lower.
  const float top[3] = {box.max.y, box.center().y + line / 2, box.min.y + line};
  // The ink sits within the advance box of the line, which the alignment placed.
  EXPECT_NEAR(ink.min.x, x[GetParam().column], 6.0f);
  // The slack of 6 units at size 40 covers the side bearings, the blank space between a glyph's
  // ink and its advance.
  EXPECT_NEAR(ink.max.x, x[GetParam().column] + width, 6.0f);
  // Vertically the ink just has to lie between the top and bottom of the line, because few glyphs
  // fill its whole height.
  EXPECT_LE(ink.max.y, top[GetParam().row] + 1e-3f);
  EXPECT_GE(ink.min.y, top[GetParam().row] - line - 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, FontAlignTest,
    ::testing::Values(AlignCase{"UpperLeft", TextAnchor::UpperLeft, 0, 0},
                      AlignCase{"UpperCenter", TextAnchor::UpperCenter, 1, 0},
                      AlignCase{"UpperRight", TextAnchor::UpperRight, 2, 0},
                      AlignCase{"MiddleLeft", TextAnchor::MiddleLeft, 0, 1},
                      AlignCase{"MiddleCenter", TextAnchor::MiddleCenter, 1, 1},
                      AlignCase{"MiddleRight", TextAnchor::MiddleRight, 2, 1},
                      AlignCase{"LowerLeft", TextAnchor::LowerLeft, 0, 2},
                      AlignCase{"LowerCenter", TextAnchor::LowerCenter, 1, 2},
                      AlignCase{"LowerRight", TextAnchor::LowerRight, 2, 2}),
    [](const auto& info) { return info.param.name; });

// Glyphs are told apart by their atlas corner: an equal uvMin means the same glyph was drawn. The
// final input ends after the first byte of a two-byte sequence, and that lone byte must still give
// one quad beside the one for the letter a.
TEST(FontTest, CharactersOutsideTheAtlasDrawAsQuestionMarks) {
  const Font& font = Dejavu();
  const LayoutRect box{Vec2(0), Vec2(500)};
  const TextLayout euro = font.Layout("\xE2\x82\xAC", Size(40), box);  // U+20AC
  const TextLayout question = font.Layout("?", Size(40), box);
  // The three bytes form one character, so there must be one quad, not three.
  ASSERT_EQ(euro.quads.size(), 1u);
  EXPECT_EQ(euro.quads[0].uvMin, question.quads[0].uvMin);
  // Latin-1 letters are baked: e-acute is not a question mark.
  const TextLayout acute = font.Layout("\xC3\xA9", Size(40), box);
  ASSERT_EQ(acute.quads.size(), 1u);
  EXPECT_NE(acute.quads[0].uvMin, question.quads[0].uvMin);
  // A broken sequence does not stop the rest.
  EXPECT_EQ(font.Layout("a\xC3", Size(40), box).quads.size(), 2u);
}

struct BrokenFontCase {
  std::string name;
  std::string contents;  // written to a file; empty: no file at all
  // The middle part of the logged message, which includes the path. It must therefore match the
  // file name the test builds from the case name.
  std::string reason;
};

class FontBrokenTest : public ::testing::TestWithParam<BrokenFontCase> {};

TEST_P(FontBrokenTest, AFontThatCannotBeReadLogsOnceAndDrawsNothing) {
  const BrokenFontCase& c = GetParam();
  const std::string path = ::testing::TempDir() + "tintrail-font-" + c.name + ".ttf";
  // A file left by an earlier run would otherwise be found by the Missing case.
  std::remove(path.c_str());
  // Binary mode writes the bytes unchanged, and streaming a std::string also writes its zero
  // bytes.
  if (!c.contents.empty()) std::ofstream(path, std::ios::binary) << c.contents;

  // The capture must exist before the font, because the constructor is what logs.
  LogCapture capture;
  const Font font(path);
  EXPECT_FALSE(font.valid());
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("Font: " + c.reason + "; text in this font draws nothing"))
      << (capture.lines().empty() ? "" : capture.lines()[0]);
  EXPECT_TRUE(font.Layout("Play", Size(40), LayoutRect{Vec2(0), Vec2(500)}).quads.empty());
  EXPECT_EQ(font.MeasureWidth("Play", 40), 0.0f);
  // Layout and measuring with the broken font must not add further messages.
  EXPECT_EQ(capture.lines().size(), 1u);
  std::remove(path.c_str());
}

// The Truncated contents need an explicit length: their first byte is zero, so a plain literal
// would give an empty string, which here means no file at all.
INSTANTIATE_TEST_SUITE_P(
    Files, FontBrokenTest,
    ::testing::Values(BrokenFontCase{"Missing", "", "cannot read " + ::testing::TempDir() + "tintrail-font-Missing.ttf"},
                      BrokenFontCase{"Text", "not a font at all", ::testing::TempDir() + "tintrail-font-Text.ttf is not a TrueType font"},
                      // A font header whose table directory runs past the end of the file.
                      BrokenFontCase{"Truncated", std::string("\x00\x01\x00\x00\x00\x20", 6) + std::string(20, '\0'),
                                     ::testing::TempDir() + "tintrail-font-Truncated.ttf is not a TrueType font"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform
