#pragma once
// A ground section with designer-placed pixel blocks and a jump pad.

#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Material;
}

namespace game {

class Jump;

/// Maps the designer colour ids of its blocks onto palette colours at random, counts the
/// cells of the blocks in the selected colour and colours its jump pad.
class Ground : public platform::Component {
 public:
  /// Kept for the designer; the section does not read it.
  platform::Ref<platform::GameObject> contPoints;
  /// Containers whose children are pixel blocks (`ItemPixels`).
  std::vector<platform::Ref<platform::GameObject>> contPixelItems;
  /// After set-up: the sum of the blocks' `corrID` (0 or more).
  int correctCounter = 0;
  /// The section's jump pad; may be absent.
  platform::Ref<Jump> jump;
  /// Palette material of the selected colour.
  platform::Ref<platform::Material> selectMaterial;
  /// Whether the jump pad shows its coins.
  bool showCoin = true;

  /// The selected palette colour id (0 to `LEN_COLOR` - 1).
  int selectColorID() const { return _selectColorID; }
  /// Stores the colour, takes its material, colours the jump pad and sets its coins.
  void SetSelectColorID(int v);
  /// Runs `SetupPixelItems` 0.15 seconds later (the delayed call "SetupPixelItems").
  void GetMaterialID();

  /// Creation: `ColorGen`.
  void Awake() override;

  static void Describe(platform::Fields<Ground>& f);

 private:
  /// Draws the colour mapping of the blocks.
  void ColorGen();
  /// Colours the blocks by the mapping and counts the selected colour's cells.
  void SetupPixelItems();

  int _selectColorID = 0;
  std::vector<int> listColors;
  int eventID = 0;
};

}  // namespace game
