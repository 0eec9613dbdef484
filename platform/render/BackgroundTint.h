#pragma once
// A surface coloured after the sky: the main camera's background colour, darker.

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace platform {

class MeshRenderer;

/// Colours its object's `MeshRenderer` (through the renderer's own material copy, so the
/// shared material stays as it is) with the main camera's background colour, its value
/// (HSV) times `value` and its hue and saturation kept: water far below a pastel sky in the
/// sky's hue, darker. Follows the background in every Update (a frame after it changes at
/// the latest; the first frame already shows the colour the background had at Start); the
/// material's alpha is kept. Without a main camera the last colour stays. In data:
/// `{"type": "BackgroundTint", "value": 0.7}` beside a MeshRenderer.
class BackgroundTint final : public Component {
 public:
  /// Factor on the background's value, 0..1 (0: black, 1: the background colour itself).
  float value = 0.7f;

  /// The colour for background `background`: its value times `value`, alpha 1.
  Rgba TintOf(const Rgba& background) const;

  /// Takes the colour of the background as it is at the first frame.
  void Start() override;
  /// Follows the background colour.
  void Update() override;

  static void Describe(Fields<BackgroundTint>& fields);

 private:
  void Follow();

  Rgba applied_{-1.0f, -1.0f, -1.0f, -1.0f};
};

}  // namespace platform
