/*
 * Awake has ColorGen build listColors, a table from a block's designer colour to a palette id.
 * SetupPixelItems runs through the containers' children, gives the blocks the table covers their
 * material and colour id, and sums their corrID values into correctCounter. GetMaterialID does
 * this after a short delay, and SetSelectColorID passes the selected colour's material on to the
 * jump pad. The table must exist before the blocks are set up, as an empty one leaves them
 * unchanged.
 */
#include "game/track/Ground.h"

#include <algorithm>
#include <string>

#include "game/run/MainController.h"
#include "game/track/ItemPixels.h"
#include "game/track/Jump.h"
#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/time/Scheduler.h"

namespace game {

namespace {

// The number of colour ids: the run controller's `LEN_COLOR`, 3 without one.
int ColorCount() {
  const MainController* mc = MainController::Instance();
  return mc ? mc->LEN_COLOR : 3;
}

}  // namespace

void Ground::Describe(platform::Fields<Ground>& f) {
  using platform::FieldUse;
  f.Field("contPoints", &Ground::contPoints)
      .Field("contPixelItems", &Ground::contPixelItems)
      .Field("correctCounter", &Ground::correctCounter, FieldUse::Runtime)
      .Field("jump", &Ground::jump)
      .Field("selectMaterial", &Ground::selectMaterial, FieldUse::Runtime)
      .Field("showCoin", &Ground::showCoin)
      .Field("_selectColorID", &Ground::_selectColorID)
      .Range(0, 2)
      .Action("GetMaterialID", &Ground::GetMaterialID)
      .Action("SetupPixelItems", &Ground::SetupPixelItems)
      .NeedsObject<MainController>("MainController");
}

void Ground::SetSelectColorID(int v) {
  _selectColorID = v;
  selectMaterial = MainController::PaletteMaterial(v, *this);
  Jump* pad = jump.Get();
  if (!pad) return;
  // The material may be null here, when the id has no palette entry.
  pad->setFillMat(selectMaterial.Get());
  pad->SetShowCoin(showCoin);
}

void Ground::GetMaterialID() { platform::Invoke(this, "SetupPixelItems", 0.15f); }

void Ground::Awake() { ColorGen(); }

void Ground::ColorGen() {
  listColors.clear();
  std::vector<int> p = MyUtils::UniqueRandomInt(0, ColorCount(), true);
  if (contPixelItems.size() < 2) {
    // With this single entry, blocks of designer colour 0 take the selected colour and higher ones
    // are skipped in SetupPixelItems.
    listColors.push_back(_selectColorID);
    return;
  }
  if (contPixelItems.size() == 2) {
    // The selected colour goes to one of the first two designer colours.
    for (std::size_t i = 2; i < p.size(); ++i) {
      if (p[i] != _selectColorID) continue;
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      // Example with 1 selected: a draw of 0, 2, 1 loses its last entry and becomes 0, 1, 2.
      p.insert(p.begin() + 1, _selectColorID);
    }
  }
  listColors = p;
}

void Ground::SetupPixelItems() {
  correctCounter = 0;
  const std::string who = "Ground on \"" + name() + "\"";
  for (const platform::Ref<platform::GameObject>& container : contPixelItems) {
    const platform::GameObject* holder = container.Get();
    if (!holder) continue;
    const platform::Transform* list = holder->transform();
    for (int i = 0; i < list->childCount(); ++i) {
      ItemPixels* block = list->GetChild(i)->gameObject()->GetComponent<ItemPixels>();
      if (!block) continue;
      if (block->colorID < 0 || block->colorID >= static_cast<int>(listColors.size())) {
        platform::LogWarning(who + ": block \"" + block->name() + "\" has designer colour " + std::to_string(block->colorID) +
                      ", beyond the section's " + std::to_string(listColors.size()) + " mapped colour(s); it is left as it is");
        continue;
      }
      const int mapped = listColors[static_cast<std::size_t>(block->colorID)];
      block->SetSetColorMat(MainController::PaletteMaterial(mapped, *this));
      // From here colorID holds the palette id instead of the designer index used for the lookup.
      block->colorID = mapped;
      block->SetCorrID(_selectColorID);
      // Read after SetCorrID, so the sum uses the value for the current selection.
      correctCounter += block->corrID();
    }
  }
}

}  // namespace game
