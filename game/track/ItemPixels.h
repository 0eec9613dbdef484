#pragma once
// A pixel block: a coloured rectangle on the track that bursts into cubes.

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace game {

/// On a block object. Holds the block's size, colour, optional sideways sway and the grid
/// of cubes it bursts into. Hidden from creation until it is coloured.
class ItemPixels final : public platform::Component {
 public:
  /// The rectangle (tagged "tagItemPixels", carries `SizeRect`); its local scale is the
  /// footprint: x width, z depth (world units).
  platform::Ref<platform::GameObject> objSizeRect;
  /// The cube template (carries `Pixel`).
  platform::Ref<platform::GameObject> prefPixel;
  /// Container of the cubes.
  platform::Ref<platform::GameObject> contPixel;
  /// Sway setting written by the path: 1 sway, other values still.
  int eventID = 0;
  /// The block's colour id (0 to `LEN_COLOR` - 1); set before `Type`.
  int colorID = 0;
  /// Whole cube cells of the footprint: columns x rows, truncated (0 or more).
  int correctLen = 0;
  /// A piercer destroys only blocks with this set.
  bool isPiercer = true;

  /// The lane kind (0 to 3).
  int Type() const { return _Type; }
  /// Sets the rectangle's width by kind (1 gives 6.0, 2 gives 3.6, 3 gives 8.0, any other
  /// 4.8 world units), hands the colour id to the rectangle and measures the block.
  void SetType(int v);
  /// The block's material.
  platform::Material* setColorMat() const;
  /// Colours the rectangle (once measured) and shows the block.
  void SetSetColorMat(platform::Material* m);
  /// The stored cell count.
  int corrID() const { return _corrID; }
  /// When `v` equals `colorID`, stores the block's whole-cell count.
  void SetCorrID(int v);

  /// Builds the cube grid in place of the rectangle.
  void CreatePixels();

  /// Creation: hides the block's own object until it is coloured.
  void Awake() override;
  /// Each frame: the sideways sway.
  void Update() override;

  static void Describe(platform::Fields<ItemPixels>& f);

 private:
  /// The block width of kind `_type` (world units).
  float GetSize(int _type) const;
  /// Measures the footprint, the cube grid and the sway ends.
  void Init();
  /// After a load or copy: the rectangle carries a `SizeRect` and the cube template a `Pixel`.
  std::string CheckParts();

  int evtID = 0;
  platform::Vec3 sizeSquare{0.0f, 0.0f, 0.0f};
  platform::Vec3 sizePixelUnit{1.2f, 1.2f, 1.2f};
  float rowSize = 0.0f;
  float colSize = 0.0f;
  platform::Vec3 angleGround{0.0f, 0.0f, 0.0f};
  platform::Ref<platform::MeshRenderer> rendRect;
  platform::Vec3 posR{0.0f, 0.0f, 0.0f};
  platform::Vec3 posL{0.0f, 0.0f, 0.0f};
  platform::Ref<platform::Material> _setColorMat;
  int _corrID = 0;
  int _Type = 0;
};

}  // namespace game
