#pragma once
// A TrueType font baked once into an atlas, and the layout of text in it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/LayoutRect.h"

namespace platform {

/// Where a block of text sits in its rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// How to lay out one text.
struct TextSettings {
  float size = 40.0f;        ///< font size (em height), in the units of the layout box
  float lineSpacing = 1.0f;  ///< multiple of the font's line height between baselines
  bool wrap = false;         ///< break lines at spaces to stay within the box width
  TextAnchor alignment = TextAnchor::UpperLeft;
};

/// One glyph to draw: a rectangle in layout units (y up) and its part of the atlas.
struct TextQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};  ///< atlas coordinate of the top-left corner (0..1, v down)
  Vec2 uvMax{0.0f};  ///< atlas coordinate of the bottom-right corner
};

/// Laid-out text: its glyph quads and its extent.
struct TextLayout {
  std::vector<TextQuad> quads;
  int lineCount = 0;
  Vec2 size{0.0f};  ///< width of the widest line, height of all lines (layout units)
};

/// A font file baked once at `kBakeSize` pixels per em into an RGBA atlas (white glyphs,
/// coverage in alpha) for the printable ASCII and Latin-1 characters; any other character
/// draws as '?'. Text is UTF-8; '\n' breaks a line. A file that cannot be read or baked
/// gives an invalid font (one log line when loaded) that measures and draws nothing.
///
/// The game's fonts (DejaVu Sans and DejaVu Sans Bold) are baked when the program is built
/// (atlas, glyphs and kerning are part of the library), so loading them reads no file and
/// rasterises nothing; other files are baked when first loaded. Both bakes give the same
/// atlas and layout.
class Font {
 public:
  /// DejaVu Sans from the fonts-dejavu-core package.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  /// Pixels per em of the baked glyphs.
  static constexpr float kBakeSize = 64.0f;

  /// Loads and bakes `path` now (logs one line on failure).
  explicit Font(std::string path);
  /// Frees the atlas; text drawn with it must have been drawn already.
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The font of `path` (empty: `kDefaultPath`), loaded on first use and kept for the rest
  /// of the process, so each file is read, baked and (if broken) logged once. Safe to call
  /// from any thread.
  static const Font& Get(const std::string& path = {});
  /// Loads every font baked into the program now, so that later `Get`s find them ready (a
  /// start-up thread does this while the window opens).
  static void LoadBuiltIns();

  /// True when the file was read and baked.
  bool valid() const;
  /// The file this font was loaded from.
  const std::string& path() const { return path_; }
  /// The glyph atlas (empty for an invalid font); lives as long as the font.
  const Bitmap& atlas() const { return atlas_; }

  /// Height above the baseline of the tallest glyphs at font size `size` (same units).
  float Ascent(float size) const;
  /// Depth below the baseline (a positive number) at `size`.
  float Descent(float size) const;
  /// Distance between baselines at `size` (line spacing 1).
  float LineHeight(float size) const;
  /// Advance width of the widest line of `text` at `size`, without wrapping.
  float MeasureWidth(std::string_view text, float size) const;
  /// Extent of `text` laid out with `settings` in a box `wrapWidth` wide (used when wrapping).
  Vec2 Measure(std::string_view text, const TextSettings& settings, float wrapWidth) const;
  /// Lays `text` out in `box` (same units as the size): lines aligned horizontally by the
  /// alignment, the block of lines aligned vertically; text larger than the box overflows it.
  TextLayout Layout(std::string_view text, const TextSettings& settings, const LayoutRect& box) const;

 private:
  struct Impl;
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
  };
  // Glyph slots of the code points of `text` (unknown ones as '?').
  std::vector<int> Decode(std::string_view text) const;
  // Pen advance of glyph `i` including the kerning with the one before it on its line.
  float Step(const std::vector<int>& glyphs, std::size_t i, std::size_t lineBegin, float size) const;
  float Advance(const std::vector<int>& glyphs, std::size_t begin, std::size_t end, float size) const;
  std::vector<Line> BreakLines(const std::vector<int>& glyphs, float size, float wrapWidth) const;

  std::string path_;
  Bitmap atlas_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
