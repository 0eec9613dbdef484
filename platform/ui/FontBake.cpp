/*
 * Turns the bytes of a TrueType file into a glyph atlas plus metrics, using stb_truetype. Bake
 * refuses data whose table directory does not add up, then reads the vertical metrics, packs both
 * character ranges into one alpha bitmap and copies the placements into slot order. KerningTable
 * comes second: it needs the info that Bake initialised, the glyph indices Bake stored, and the
 * font bytes still in memory.
 */
#include "platform/ui/FontBake.h"

#include <stb_truetype.h>

namespace platform::font_bake {
namespace {

// Big-endian, as sfnt files store numbers; the caller makes sure that at + 3 is inside the data.
std::uint32_t ReadU32(const std::vector<unsigned char>& d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// stb_truetype trusts the file's table directory; check that every table lies inside the
// data before handing it over, so a truncated or foreign file is refused instead of read
// out of bounds.
bool TablesInBounds(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return false;
  const std::uint32_t tag = ReadU32(d, 0);
  const bool sfnt = tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4F54544Fu /* OTTO */;
  if (!sfnt) return false;
  const std::size_t tables = (std::size_t{d[4]} << 8) | d[5];
  if (tables == 0 || 12 + tables * 16 > d.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + i * 16;
    // Held in 64 bits so the sum below cannot wrap: 0xFFFFFFF0 + 0x20 would come out as 0x10 in 32
    // bits and pass.
    const std::uint64_t offset = ReadU32(d, entry + 8);
    const std::uint64_t length = ReadU32(d, entry + 12);
    if (offset + length > d.size()) return false;
  }
  return true;
}

}  // namespace

bool Bake(const std::vector<unsigned char>& ttf, stbtt_fontinfo& info, BakedFont& out, std::string& error) {
  if (!TablesInBounds(ttf) || !stbtt_InitFont(&info, ttf.data(), 0)) {
    error = "is not a TrueType font";
    return false;
  }
  BakedFont font;
  font.emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  font.ascent = static_cast<float>(ascent);
  font.descent = static_cast<float>(-descent);
  font.lineGap = static_cast<float>(lineGap);

  font.alpha.assign(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);
  stbtt_packedchar packed[kGlyphCount] = {};
  stbtt_pack_range ranges[2] = {};
  // STBTT_POINT_SIZE makes the size count per em instead of from ascent to descent, which keeps
  // the glyphs in step with emScale.
  ranges[0].font_size = STBTT_POINT_SIZE(kBakeSize);
  ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
  ranges[0].num_chars = kAsciiCount;
  ranges[0].chardata_for_range = packed;
  ranges[1].font_size = STBTT_POINT_SIZE(kBakeSize);
  ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
  ranges[1].num_chars = kLatinCount;
  // The second range continues where the first ends, so the index into packed is the glyph slot:
  // slot 95 holds code point 160.
  ranges[1].chardata_for_range = packed + kAsciiCount;
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, font.alpha.data(), kAtlasWidth, kAtlasHeight, 0, 1, nullptr)) {
    error = "cannot be baked";
    return false;
  }
  stbtt_PackSetOversampling(&pack, 1, 1);
  // Glyphs that do not fit keep empty rectangles and draw as nothing.
  font.complete = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2) != 0;
  stbtt_PackEnd(&pack);

  font.glyphs.resize(kGlyphCount);
  for (int slot = 0; slot < kGlyphCount; ++slot) {
    const stbtt_packedchar& c = packed[slot];
    BakedGlyph& g = font.glyphs[static_cast<std::size_t>(slot)];
    g.x0 = c.x0;
    g.y0 = c.y0;
    g.x1 = c.x1;
    g.y1 = c.y1;
    g.xoff = c.xoff;
    g.yoff = c.yoff;
    g.xoff2 = c.xoff2;
    g.yoff2 = c.yoff2;
    g.xadvance = c.xadvance;
    g.index = stbtt_FindGlyphIndex(&info, CodePointOf(slot));
  }
  // out is written only here, so a failed bake leaves it as it was.
  out = std::move(font);
  return true;
}

std::vector<KernPair> KerningTable(const stbtt_fontinfo& info, const BakedFont& font) {
  std::vector<KernPair> table;
  const auto count = static_cast<std::uint16_t>(font.glyphs.size());
  for (std::uint16_t a = 0; a < count; ++a)
    for (std::uint16_t b = 0; b < count; ++b) {
      const int adjust = stbtt_GetGlyphKernAdvance(&info, font.glyphs[a].index, font.glyphs[b].index);
      // Zero is left out, so a pair missing from the table means no adjustment.
      if (adjust != 0) table.push_back({a, b, static_cast<std::int16_t>(adjust)});
    }
  return table;
}

}  // namespace platform::font_bake
