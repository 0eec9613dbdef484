#pragma once
// Pieces of the program's own screens (the pause, the countdown, the settings), built in
// code from the engine's user-interface components, in the game's look.

#include <string>

#include "platform/math/Types.h"
#include "platform/ui/Font.h"

namespace platform {

class Button;
class GameObject;
class Image;
class Text;
class Transform;

/// How a button of the program's screens looks.
enum class OverlayButtonStyle {
  Primary,    ///< the big orange button of a screen, white bold text
  Secondary,  ///< a lighter action: translucent white, white text
  Danger,     ///< a destructive action: translucent red, white text
};

/// Builders for the program's screens. Sizes are reference units of a 1080 x 1920 canvas;
/// every object is a child of `parent`, placed by its centre relative to the centre of the
/// parent's rect (`centre`), with a fixed `size`, unless said otherwise.
class OverlayWidgets {
 public:
  /// DejaVu Sans Bold, the game's font for numerals and titles.
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// The orange of the game's main buttons (#FF8A1F).
  static constexpr Rgba kOrange{1.0f, 0.541f, 0.122f, 1.0f};

  /// A new object with a fixed-size rect centred at `centre`.
  static GameObject* AddBox(Transform* parent, const std::string& name, const Vec2& centre, const Vec2& size);
  /// A new object stretched over the whole parent rect.
  static GameObject* AddFill(Transform* parent, const std::string& name);
  /// A label on a new object: `text` at `fontSize`, bold or not, white unless `color` says.
  static Text* AddLabel(Transform* parent, const std::string& name, const std::string& text, const Vec2& centre,
                        const Vec2& size, float fontSize, bool bold, TextAnchor alignment = TextAnchor::MiddleCenter,
                        const Rgba& color = Rgba(1, 1, 1, 1));
  /// A rounded image on `object` (a raycast target, so it takes the pointer over it).
  static Image* AddRounded(GameObject& object, const Rgba& color, float cornerRadius);
  /// A button with a centred label, in `style`.
  static Button* AddButton(Transform* parent, const std::string& name, const std::string& label, const Vec2& centre,
                           const Vec2& size, OverlayButtonStyle style);
  /// Fits a screen's `column` (made by `AddBox`, `columnSize` reference units) into a canvas
  /// of `canvasSize` reference units: never larger than made, smaller where the canvas is
  /// (a landscape or small window), and clear of the strip at the bottom where a banner ad
  /// shows (a banner's height of the screen's, `OfflineAdsPresenter::BannerRect`).
  static void FitColumn(GameObject& column, const Vec2& columnSize, const Vec2& canvasSize);
};

}  // namespace platform
