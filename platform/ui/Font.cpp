/*
 * Turns a font into an atlas of glyph pictures plus a table of metrics, then turns UTF-8 text into
 * positioned quads that point into that atlas. The constructor fills both, from data built into
 * the program or by baking a file, and sets the private data last, so a failed load leaves it
 * null. Measure and Layout share one path: Decode maps text to glyph slots, BreakLines cuts the
 * slots into lines, and Step gives every pen movement, so measured and drawn widths agree. The
 * private helpers use the loaded data without checking it; the public methods test for it first.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/ui/FontBake.h"

namespace platform {
namespace {

// Layout scales glyph boxes by size / kBakeSize, while the boxes are measured in the baker's
// pixels, so the two constants must be equal.
static_assert(Font::kBakeSize == font_bake::kBakeSize);

using font_bake::kAtlasHeight;
using font_bake::kAtlasWidth;
constexpr int kNewline = -1;  // slot of a line break in decoded text

// Decodes one UTF-8 sequence at `i` (advancing it); malformed bytes give U+FFFD.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would
  // upset the mask tests below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = 0;
  std::uint32_t cp = 0;
  // The lead byte's high bits tell how many continuation bytes follow, and its low bits start the
  // value. For C3 A9, the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so decoding resumes at it and a plain
    // character after a cut-off sequence is kept.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace

struct Font::Impl {
  struct Glyph {
    Vec2 uvMin{0.0f};     // top-left in the atlas, 0..1
    Vec2 uvMax{0.0f};     // bottom-right
    Vec2 offsetMin{0.0f};  // from the pen at the baseline, baked pixels, y down
    Vec2 offsetMax{0.0f};
    float advance = 0.0f;  // baked pixels
    int index = 0;         // glyph index in the font, for kerning
    bool blank = true;
  };

  // A font baked at run time keeps its file for kerning; the built-in one has a table.
  std::vector<unsigned char> data;
  // Points into the bytes of `data`, so those must stay in place and unchanged while kerning is
  // looked up.
  stbtt_fontinfo info{};
  std::vector<font_bake::KernPair> kerning;
  bool builtIn = false;
  float emScale = 0.0f;  // font units to pixels at one pixel per em
  float ascent = 0.0f;   // font units
  float descent = 0.0f;  // font units, positive below the baseline
  float lineGap = 0.0f;
  std::vector<Glyph> glyphs;
  // Slot by code point below 256, or -1 where the font has no baked glyph.
  int slotOf[256];
  int question = 0;

  // Kerning between glyph slots `a` and `b`, font units.
  int Kern(int a, int b) const {
    // The file's kerning is looked up by the font's own glyph indices, the built-in table by
    // slots.
    if (!builtIn) return stbtt_GetGlyphKernAdvance(&info, glyphs[static_cast<std::size_t>(a)].index,
                                                   glyphs[static_cast<std::size_t>(b)].index);
    // The binary search needs the table sorted by first slot, then second. The key's adjust of 0
    // takes no part in the comparison, and a pair not in the table kerns by 0.
    const font_bake::KernPair key{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), 0};
    const auto it = std::lower_bound(kerning.begin(), kerning.end(), key, [](const auto& x, const auto& y) {
      return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    return it != kerning.end() && it->first == key.first && it->second == key.second ? it->adjust : 0;
  }
};

Font::Font(std::string path) : path_(std::move(path)) {
  auto impl = std::make_unique<Impl>();
  font_bake::BakedFont baked;
  if (font_bake::BuiltIn(path_, baked, impl->kerning)) {
    impl->builtIn = true;
  } else {
    std::ifstream in(path_, std::ios::binary);
    if (in) impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || impl->data.empty()) {
      LogWarning("Font: cannot read " + path_ + "; text in this font draws nothing");
      return;
    }
    std::string why;
    if (!font_bake::Bake(impl->data, impl->info, baked, why)) {
      LogWarning("Font: " + path_ + " " + why + "; text in this font draws nothing");
      return;
    }
  }
  // Only a warning: the font still loads and counts as valid.
  if (!baked.complete) LogWarning("Font: not every glyph of " + path_ + " fits the atlas");
  impl->emScale = baked.emScale;
  impl->ascent = baked.ascent;
  impl->descent = baked.descent;
  impl->lineGap = baked.lineGap;

  std::fill(std::begin(impl->slotOf), std::end(impl->slotOf), -1);
  for (int slot = 0; slot < font_bake::kGlyphCount; ++slot) {
    const font_bake::BakedGlyph& c = baked.glyphs[static_cast<std::size_t>(slot)];
    Impl::Glyph g;
    g.uvMin = Vec2(c.x0 / static_cast<float>(kAtlasWidth), c.y0 / static_cast<float>(kAtlasHeight));
    g.uvMax = Vec2(c.x1 / static_cast<float>(kAtlasWidth), c.y1 / static_cast<float>(kAtlasHeight));
    g.offsetMin = Vec2(c.xoff, c.yoff);
    g.offsetMax = Vec2(c.xoff2, c.yoff2);
    g.advance = c.xadvance;
    g.index = c.index;
    // A glyph with an empty box gets no quad, but its advance still moves the pen.
    g.blank = c.x1 <= c.x0 || c.y1 <= c.y0;
    impl->slotOf[font_bake::CodePointOf(slot)] = slot;
    impl->glyphs.push_back(g);
  }
  impl->question = impl->slotOf[static_cast<int>('?')];

  atlas_.width = kAtlasWidth;
  atlas_.height = kAtlasHeight;
  atlas_.rgba.resize(baked.alpha.size() * 4);
  for (std::size_t i = 0; i < baked.alpha.size(); ++i) {
    atlas_.rgba[i * 4 + 0] = 255;
    atlas_.rgba[i * 4 + 1] = 255;
    atlas_.rgba[i * 4 + 2] = 255;
    atlas_.rgba[i * 4 + 3] = baked.alpha[i];
  }
  impl_ = std::move(impl);
}

// Defined here because the unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Font::~Font() = default;

const Font& Font::Get(const std::string& path) {
  // Fonts may be asked for from a start-up thread while the window opens.
  static std::mutex mutex;
  // Entries are never erased and each font sits behind its own pointer, so returned references
  // stay good as the map grows.
  static std::map<std::string, std::unique_ptr<Font>> fonts;
  const std::string& key = path.empty() ? std::string(kDefaultPath) : path;
  // Held while a font loads too, so a second thread asking for the same path waits for it instead
  // of baking it again.
  const std::lock_guard<std::mutex> lock(mutex);
  auto it = fonts.find(key);
  if (it == fonts.end()) it = fonts.emplace(key, std::make_unique<Font>(key)).first;
  return *it->second;
}

void Font::LoadBuiltIns() {
  for (const std::string& path : font_bake::BuiltInPaths()) Get(path);
}

bool Font::valid() const { return impl_ != nullptr; }

// Font units times emScale gives ems, and times size gives layout units: with an emScale of
// 1/2048, an ascent of 2048 at size 40 is 40.
float Font::Ascent(float size) const { return impl_ ? impl_->ascent * impl_->emScale * size : 0.0f; }
float Font::Descent(float size) const { return impl_ ? impl_->descent * impl_->emScale * size : 0.0f; }
float Font::LineHeight(float size) const {
  return impl_ ? (impl_->ascent + impl_->descent + impl_->lineGap) * impl_->emScale * size : 0.0f;
}

std::vector<int> Font::Decode(std::string_view text) const {
  std::vector<int> slots;
  // Each code point takes at least one byte, so the byte count is enough room.
  slots.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = NextCodePoint(text, i);
    if (cp == '\n') {
      slots.push_back(kNewline);
      continue;
    }
    // Dropping the carriage return makes a CR LF pair a single line break.
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    int slot = cp < 256 ? impl_->slotOf[cp] : -1;
    slots.push_back(slot >= 0 ? slot : impl_->question);
  }
  return slots;
}

float Font::Step(const std::vector<int>& glyphs, std::size_t i, std::size_t lineBegin, float size) const {
  const Impl::Glyph& g = impl_->glyphs[static_cast<std::size_t>(glyphs[i])];
  // Advances are in baked pixels and kerning in font units, hence the two different scales. A
  // baked advance of 32 at size 40 becomes 32 * 40 / 64 = 20.
  float step = g.advance * (size / kBakeSize);
  // The first glyph of a line has no neighbour to kern with, so a glyph's step depends on where
  // its line begins.
  if (i > lineBegin) {
    step += static_cast<float>(impl_->Kern(glyphs[i - 1], glyphs[i])) * impl_->emScale * size;
  }
  return step;
}

float Font::Advance(const std::vector<int>& glyphs, std::size_t begin, std::size_t end, float size) const {
  float width = 0.0f;
  for (std::size_t i = begin; i < end; ++i) width += Step(glyphs, i, begin, size);
  return width;
}

std::vector<Font::Line> Font::BreakLines(const std::vector<int>& glyphs, float size, float wrapWidth) const {
  // At least one line always comes back, even for no glyphs, which lets callers compute
  // lines.size() - 1. A trailing line break adds an empty last line.
  std::vector<Line> lines;
  const int space = impl_->slotOf[static_cast<int>(' ')];
  const auto isSpace = [&](std::size_t i) { return glyphs[i] == space; };
  const bool wrap = wrapWidth > 0.0f;
  const auto addLine = [&](std::size_t b, std::size_t e) { lines.push_back({b, e, Advance(glyphs, b, e, size)}); };

  std::size_t paragraph = 0;
  while (true) {
    std::size_t end = paragraph;
    while (end < glyphs.size() && glyphs[end] != kNewline) ++end;
    if (!wrap || end == paragraph) {
      addLine(paragraph, end);
    } else {
      std::size_t start = paragraph;
      while (start < end) {
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t lastSpace = kNone;
        std::size_t breakAt = kNone;
        float width = 0.0f;
        // With glyphs 10 wide, no kerning and a wrap width of 30, "aa bb" reaches 30 at the space,
        // and the next b would make 40. The break falls at the space, giving two lines of width
        // 20. The small factor on the wrap width keeps rounding from wrapping text that exactly
        // fits.
        for (std::size_t i = start; i < end; ++i) {
          const float w = Step(glyphs, i, start, size);
          // A word that does not fit moves to the next line; a word longer than the whole
          // line stays and overflows.
          if (!isSpace(i) && width + w > wrapWidth * 1.0001f && lastSpace != kNone && lastSpace > start) {
            breakAt = lastSpace;
            break;
          }
          if (isSpace(i)) lastSpace = i;
          width += w;
        }
        // Either the rest fits or it has no space to break at, so it becomes one line.
        if (breakAt == kNone) {
          addLine(start, end);
          break;
        }
        // Spaces before the break are left out of the line, so they don't shift centred or
        // right-aligned text.
        std::size_t lineEnd = breakAt;
        while (lineEnd > start && isSpace(lineEnd - 1)) --lineEnd;
        addLine(start, lineEnd);
        // Always moves past the old start, so the loop ends.
        start = breakAt + 1;
        while (start < end && isSpace(start)) ++start;
      }
    }
    if (end >= glyphs.size()) break;
    paragraph = end + 1;
  }
  return lines;
}

float Font::MeasureWidth(std::string_view text, float size) const {
  return Measure(text, TextSettings{size, 1.0f, false, TextAnchor::UpperLeft}, 0.0f).x;
}

Vec2 Font::Measure(std::string_view text, const TextSettings& settings, float wrapWidth) const {
  // Written as a negation so that a NaN size is refused as well.
  if (!impl_ || text.empty() || !(settings.size > 0.0f)) return Vec2(0.0f);
  const std::vector<int> glyphs = Decode(text);
  // A width of 0 turns wrapping off in BreakLines.
  const std::vector<Line> lines = BreakLines(glyphs, settings.size, settings.wrap ? wrapWidth : 0.0f);
  float width = 0.0f;
  for (const Line& l : lines) width = std::max(width, l.width);
  const float lineHeight = LineHeight(settings.size);
  // Line spacing stretches only the gaps between lines: three lines of height 50 at spacing 1.2
  // take 50 + 2 * 60 = 170.
  const float height = lineHeight + static_cast<float>(lines.size() - 1) * lineHeight * settings.lineSpacing;
  return Vec2(width, height);
}

TextLayout Font::Layout(std::string_view text, const TextSettings& settings, const LayoutRect& box) const {
  TextLayout out;
  if (!impl_ || text.empty() || !(settings.size > 0.0f)) return out;
  const float size = settings.size;
  const std::vector<int> glyphs = Decode(text);
  const std::vector<Line> lines = BreakLines(glyphs, size, settings.wrap ? box.width() : 0.0f);
  const float lineHeight = LineHeight(size);
  const float lineStep = lineHeight * settings.lineSpacing;
  const float blockHeight = lineHeight + static_cast<float>(lines.size() - 1) * lineStep;

  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
  // row 1.
  const int column = static_cast<int>(settings.alignment) % 3;  // left, center, right
  const int row = static_cast<int>(settings.alignment) / 3;     // upper, middle, lower
  float top = box.max.y;
  if (row == 1) top = box.center().y + blockHeight * 0.5f;
  if (row == 2) top = box.min.y + blockHeight;

  const float k = size / kBakeSize;
  float widest = 0.0f;
  out.quads.reserve(glyphs.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    widest = std::max(widest, line.width);
    float x = box.min.x;
    if (column == 1) x = box.center().x - line.width * 0.5f;
    if (column == 2) x = box.max.x - line.width;
    const float baseline = top - Ascent(size) - static_cast<float>(n) * lineStep;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Impl::Glyph& g = impl_->glyphs[static_cast<std::size_t>(glyphs[i])];
      // Kerning moves the pen before the glyph is placed, and the advance follows after it.
      // Together they add up to the line width used for the alignment above.
      x += Step(glyphs, i, line.begin, size) - g.advance * k;  // the kerning before this glyph
      if (!g.blank) {
        TextQuad q;
        // Baked offsets run downwards and layout units upwards, so the bottom edge comes from
        // offsetMax.y and the top from offsetMin.y. With k = 0.5, offsets of -48 and 4 give a quad
        // from baseline - 2 to baseline + 24.
        q.min = Vec2(x + g.offsetMin.x * k, baseline - g.offsetMax.y * k);
        q.max = Vec2(x + g.offsetMax.x * k, baseline - g.offsetMin.y * k);
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        out.quads.push_back(q);
      }
      x += g.advance * k;
    }
  }
  out.lineCount = static_cast<int>(lines.size());
  out.size = Vec2(widest, blockHeight);
  return out;
}

}  // namespace platform
