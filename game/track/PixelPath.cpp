/*
 * Lines a lane's curves with pixel blocks. Writing the lane kind sizes the width marker and then
 * starts the fill, which walks each curve by distance and clones the block template at every step.
 * A clone gets the lane's event id, colour id, piercer flag and kind as they stand at that moment.
 * After each curve the group above the lane is told to colour its paths.
 */
#include "game/track/PixelPath.h"

#include <string>

#include "game/run/MainController.h"
#include "game/track/GroupPixelPath.h"
#include "game/track/ItemPixels.h"
#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/paths/PathComponent.h"
#include "platform/render/Material.h"

namespace game {

namespace {

// Distance between neighbouring blocks along a curve (world units).
constexpr float kBlockSpacing = 1.8f;

}  // namespace

void PixelPath::Describe(platform::Fields<PixelPath>& f) {
  using platform::FieldUse;
  f.Field("itemEventID", &PixelPath::itemEventID)
      .Field("pathCreater", &PixelPath::pathCreater, FieldUse::Runtime)
      .Field("isPier", &PixelPath::isPier)
      .Field("contPath", &PixelPath::contPath)
      .Field("prefItem", &PixelPath::prefItem)
      .Check([](const platform::Ref<platform::GameObject>& item) -> std::string {
        // An unset template passes this check; CreatePathItems warns about it when the lane is
        // filled.
        const platform::GameObject* block = item.Get();
        if (block && !block->GetComponent<ItemPixels>()) return "the block template \"" + block->name() + "\" has no ItemPixels";
        return {};
      })
      .Field("contItem", &PixelPath::contItem)
      .Field("objWidth", &PixelPath::objWidth)
      .Field("selectColorID", &PixelPath::selectColorID, FieldUse::Runtime)
      .Field("_TYPE", &PixelPath::_TYPE)
      .Range(0, 3)
      .NeedsObject<MainController>("MainController");
}

float PixelPath::GetSize(int _type) const {
  switch (_type) {
    case 1: return 7.2f;
    case 2: return 3.2f;
    case 3: return 8.0f;
    default: return 4.0f;
  }
}

void PixelPath::SetTYPE(int v) {
  // Stored before the fill, because CreateItems hands _TYPE to every block it makes.
  _TYPE = v;
  if (platform::GameObject* marker = objWidth.Get()) {
    platform::Transform* t = marker->transform();
    const platform::Vec3 scale = t->localScale();
    t->SetLocalScale(platform::Vec3(GetSize(v), scale.y, scale.z));
  }
  CreatePathItems();
}

GroupPixelPath* PixelPath::Group() const {
  const platform::Transform* t = transform();
  // Stops early at a root: with fewer than three ancestors t ends up null, and so does the result.
  for (int up = 0; up < 3 && t; ++up) t = t->parent();
  return t ? t->gameObject()->GetComponent<GroupPixelPath>() : nullptr;
}

void PixelPath::CreatePathItems() {
  // Hidden before the checks below, so the marker disappears even when the lane stays empty.
  if (platform::GameObject* marker = objWidth.Get()) marker->SetActive(false);
  platform::GameObject* curves = contPath.Get();
  if (!curves) {
    platform::LogWarning("PixelPath on \"" + name() + "\": no curve container (contPath); the lane stays empty");
    return;
  }
  // Checked once here; otherwise CreateUtils would log the same missing object for every block.
  if (!prefItem || !contItem) {
    platform::LogWarning("PixelPath on \"" + name() + "\": no " + std::string(!prefItem ? "block template (prefItem)" : "block container (contItem)") +
                  "; the lane stays empty");
    return;
  }
  const platform::Transform* list = curves->transform();
  for (int i = 0; i < list->childCount(); ++i) {
    platform::PathComponent* curve = list->GetChild(i)->gameObject()->GetComponent<platform::PathComponent>();
    pathCreater = curve;
    if (curve) {
      const float length = curve->path().length();
      // The end itself is excluded: a curve of length 10 gets blocks at 0, 1.8, 3.6, 5.4, 7.2 and
      // 9, six in all, and one of length 0 gets none.
      for (float d = 0.0f; d < length; d += kBlockSpacing) {
        const platform::VertexPath& path = curve->path();
        CreateItems(path.GetPointAtDistance(d), path.GetRotationAtDistance(d));
      }
    } else {
      platform::LogWarning("PixelPath on \"" + name() + "\": curve \"" + list->GetChild(i)->gameObject()->name() +
                    "\" has no PathComponent");
    }
    // Runs for every child, including one without a PathComponent that added no blocks.
    if (GroupPixelPath* group = Group()) group->changeColor();
  }
}

void PixelPath::CreateItems(const platform::Vec3& _pos, const platform::Quat& _rot) {
  platform::GameObject* made = MyUtils::CreateUtils(prefItem.Get(), _pos, contItem.Get(), _rot);
  ItemPixels* block = made ? made->GetComponent<ItemPixels>() : nullptr;
  if (!block) return;
  block->eventID = itemEventID;
  // Must be set before SetType, since the block's SizeRect takes its copy of the colour id when
  // the kind is written.
  block->colorID = selectColorID;
  block->isPiercer = isPier;
  // The size first: it measures the block, and colouring needs the measured renderer.
  block->SetType(_TYPE);
  // Without a palette material the blocks keep the template's; that is said once a path.
  platform::Material* material = MainController::PaletteMaterial(selectColorID, *this, paletteWarned);
  // Nothing here clears the flag, so filling the lane again does not repeat the warning.
  if (!material) paletteWarned = true;
  block->SetSetColorMat(material);
}

}  // namespace game
