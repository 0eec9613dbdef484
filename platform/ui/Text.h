#pragma once
// A text label.

#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace platform {

/// Draws `text` (UTF-8; '\n' breaks lines) in its object's rect, in DejaVu Sans unless
/// `fontPath` names another TrueType file. Sizes are canvas reference units. Not a raycast
/// target by default, so labels do not hide the buttons under them from the pointer.
class Text : public Graphic {
 public:
  /// The largest font size a label states, reference units (a 1080-unit-wide canvas).
  static constexpr double kMaxFontSize = 1000;

  /// Not a raycast target by default.
  Text() { raycastTarget = false; }

  /// What the label shows.
  std::string text;
  /// Font size (em height), reference units (1..1000).
  float fontSize = 40.0f;
  /// Where the text sits in the rect.
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Breaks lines at spaces to stay within the rect's width (a longer word overflows).
  bool wrap = true;
  /// Multiple of the font's line height between baselines (0..10).
  float lineSpacing = 1.0f;
  /// Picks the largest whole font size between the two bounds below at which the text fits
  /// the rect (the smallest when none does); `fontSize` is then not used.
  bool bestFit = false;
  /// Smallest size best fit may choose, reference units (1..1000).
  float resizeTextMinSize = 10.0f;
  /// Largest size best fit may choose, reference units (1..1000).
  float resizeTextMaxSize = 40.0f;
  /// A TrueType file to use instead of DejaVu Sans (empty: DejaVu Sans).
  std::string fontPath;

  /// The font in use (baked once per process and file).
  const Font& font() const { return Font::Get(fontPath); }
  /// Width of the widest line at `fontSize`, without wrapping, reference units.
  float preferredWidth() const;
  /// Height of the text at `fontSize`, wrapped to the current rect width when `wrap` is on,
  /// reference units.
  float preferredHeight() const;
  /// The font size used for a rect of `size` reference units (`fontSize`, or the best fit).
  float ResolvedFontSize(const Vec2& size) const;

  /// See `Graphic::Draw`.
  void Draw(DrawList2D& list, const UiSpace& space) const override;
  /// The designer fields (see the members above).
  static void Describe(Fields<Text>& f);

 private:
  TextSettings SettingsFor(float size) const;
};

}  // namespace platform
