#pragma once
// Baking a TrueType font into the glyph atlas text is drawn from. One bake serves both ends:
// the fonts the game uses are baked when the program is built (tintrail_font_baker writes
// them into the library, so a start neither reads nor rasterises them) and any other font
// file is baked when it is first used.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace platform::font_bake {

/// Atlas size in pixels; the 191 glyphs at 64 px take about 310 rows.
inline constexpr int kAtlasWidth = 1024;
inline constexpr int kAtlasHeight = 512;
/// Pixels per em of the baked glyphs.
inline constexpr float kBakeSize = 64.0f;
/// The baked characters: printable ASCII, then printable Latin-1, in code point order.
inline constexpr int kAsciiFirst = 32;
inline constexpr int kAsciiCount = 95;
inline constexpr int kLatinFirst = 160;
inline constexpr int kLatinCount = 96;
inline constexpr int kGlyphCount = kAsciiCount + kLatinCount;

/// The code point of glyph slot `slot` (0 .. kGlyphCount - 1).
constexpr int CodePointOf(int slot) { return slot < kAsciiCount ? kAsciiFirst + slot : kLatinFirst + slot - kAsciiCount; }

/// One baked glyph, as the packer placed it.
struct BakedGlyph {
  std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< its rectangle in the atlas, pixels (y down)
  float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  ///< the rectangle from the pen, baked pixels
  float xadvance = 0;                              ///< baked pixels
  int index = 0;                                   ///< glyph index in the font file
};

/// A kerning adjustment between two glyph slots, in font units.
struct KernPair {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::int16_t adjust = 0;
};

/// Everything text needs of a font, without the font file.
struct BakedFont {
  float ascent = 0, descent = 0, lineGap = 0;  ///< font units; descent positive below the baseline
  float emScale = 0;                          ///< font units to pixels at one pixel per em
  std::vector<BakedGlyph> glyphs;             ///< kGlyphCount, in slot order
  std::vector<std::uint8_t> alpha;            ///< kAtlasWidth x kAtlasHeight coverage, top row first
  bool complete = true;                       ///< false when some glyph did not fit the atlas
};

/// Checks `ttf` (every table inside the data) and bakes it; `info` is then ready for the
/// font's kerning (it points into `ttf`). False with the reason otherwise.
bool Bake(const std::vector<unsigned char>& ttf, stbtt_fontinfo& info, BakedFont& out, std::string& error);

/// Every non-zero kerning adjustment between two baked glyphs of the font in `info`, ordered
/// by (first, second).
std::vector<KernPair> KerningTable(const stbtt_fontinfo& info, const BakedFont& font);

/// The font file at `path` as baked when the library was built, with its kerning table;
/// false when it was not among the fonts baked then (it is then baked at run time).
bool BuiltIn(std::string_view path, BakedFont& font, std::vector<KernPair>& kerning);
/// The paths of the fonts baked when the library was built.
std::vector<std::string> BuiltInPaths();

}  // namespace platform::font_bake
