#include "game/track/ItemPixels.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "game/track/Pixel.h"
#include "game/track/PixelPool.h"
#include "game/track/SizeRect.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {

// A cube cell: the grid a block bursts into (world units).
constexpr float kCell = 1.2f;
// How far a swaying block travels to each side of its set-up place (world units).
constexpr float kSwayReach = 5.5f;
// How far a swaying block moves each frame (world units, not scaled by the frame time).
constexpr float kSwayStep = 0.18f;

}  // namespace

void ItemPixels::Describe(platform::Fields<ItemPixels>& f) {
  using platform::FieldUse;
  f.Field("objSizeRect", &ItemPixels::objSizeRect)
      .Field("prefPixel", &ItemPixels::prefPixel)
      .Field("contPixel", &ItemPixels::contPixel)
      .Field("eventID", &ItemPixels::eventID)
      .Field("colorID", &ItemPixels::colorID)
      .Range(0, 2)
      .Field("correctLen", &ItemPixels::correctLen, FieldUse::Runtime)
      .Field("rendRect", &ItemPixels::rendRect, FieldUse::Runtime)
      .Field("isPiercer", &ItemPixels::isPiercer)
      .Apply(&ItemPixels::CheckParts);
}

std::string ItemPixels::CheckParts() {
  platform::GameObject* rect = objSizeRect.Get();
  if (rect && !rect->GetComponent<SizeRect>()) return "field \"objSizeRect\": the rectangle \"" + rect->name() + "\" has no SizeRect";
  platform::GameObject* cube = prefPixel.Get();
  if (cube && !cube->GetComponent<Pixel>()) return "field \"prefPixel\": the cube template \"" + cube->name() + "\" has no Pixel";
  return {};
}

float ItemPixels::GetSize(int _type) const {
  switch (_type) {
    case 1: return 6.0f;
    case 2: return 3.6f;
    case 3: return 8.0f;
    default: return 4.8f;
  }
}

void ItemPixels::SetType(int v) {
  _Type = v;
  platform::GameObject* rect = objSizeRect.Get();
  if (!rect) {
    platform::LogWarning("ItemPixels on \"" + name() + "\": no rectangle (objSizeRect); the block keeps no size");
    return;
  }
  platform::Transform* t = rect->transform();
  const platform::Vec3 scale = t->localScale();
  t->SetLocalScale(platform::Vec3(GetSize(v), scale.y, scale.z));
  if (SizeRect* sizeRect = rect->GetComponent<SizeRect>()) sizeRect->colorIdSizeRect = colorID;
  Init();
}

void ItemPixels::Init() {
  platform::GameObject* rect = objSizeRect.Get();
  if (!rect) return;
  sizePixelUnit = platform::Vec3(kCell);
  sizeSquare = rect->transform()->localScale();
  rowSize = sizeSquare.z / kCell;
  colSize = sizeSquare.x / kCell;
  correctLen = static_cast<int>(colSize * rowSize);
  angleGround = transform()->eulerAngles();
  rendRect = rect->GetComponent<platform::MeshRenderer>();
  const platform::Vec3 at = transform()->localPosition();
  posR = at + platform::Vec3(kSwayReach, 0.0f, 0.0f);
  posL = at - platform::Vec3(kSwayReach, 0.0f, 0.0f);
  // Only 1 sways; any other setting leaves the block still (2 would otherwise start it
  // towards the left end).
  evtID = eventID == 1 ? 1 : 0;
}

platform::Material* ItemPixels::setColorMat() const { return _setColorMat.Get(); }

void ItemPixels::SetSetColorMat(platform::Material* m) {
  _setColorMat = m;
  if (platform::MeshRenderer* renderer = rendRect.Get()) renderer->SetSharedMaterial(m);
  gameObject()->SetActive(true);
}

void ItemPixels::SetCorrID(int v) {
  if (v != colorID) return;
  _corrID = static_cast<int>(rowSize) * static_cast<int>(colSize);
}

void ItemPixels::CreatePixels() {
  platform::GameObject* rect = objSizeRect.Get();
  platform::GameObject* cube = prefPixel.Get();
  platform::GameObject* container = contPixel.Get();
  if (!rect || !cube || !container) {
    platform::LogWarning("ItemPixels on \"" + name() + "\": the block cannot burst: it lacks " +
                  (!rect ? "its rectangle (objSizeRect)" : !cube ? "its cube template (prefPixel)" : "its cube container (contPixel)"));
    return;
  }
  const platform::Vec3 rectAt = rect->transform()->position();
  const float y = transform()->position().y;
  const float w = sizeSquare.x;
  const float d = sizeSquare.z;
  // The grid is laid out in world x and z, unturned, and the container then takes the
  // block's angles, turning the grid into the block's frame. The container turns first here
  // and each cube is made where that turn takes it, so no cube moves once it exists: in the
  // container's frame, that is where the grid lay in its frame before the turn.
  platform::Transform* holder = container->transform();
  const glm::mat4 toLocal = glm::inverse(holder->localToWorldMatrix());
  const platform::Quat facing = glm::inverse(holder->rotation());
  holder->SetLocalRotation(platform::Euler(angleGround));
  platform::Material* material = _setColorMat.Get();
  // Cubes of earlier bursts come back from the scene's pool; only the first bursts copy the
  // template.
  PixelPool& pool = PixelPool::Of(*gameObject()->scene());
  for (int r = 0; static_cast<float>(r) < rowSize; ++r) {
    for (int c = 0; static_cast<float>(c) < colSize; ++c) {
      const platform::Vec3 at(rectAt.x - w / 2.0f + 0.6f + kCell * static_cast<float>(c), y,
                              rectAt.z - d / 2.0f + 0.6f + kCell * static_cast<float>(r));
      platform::GameObject* made = pool.Take(*cube, *container, platform::Vec3(toLocal * glm::vec4(at, 1.0f)), facing);
      if (!made) return;
      if (Pixel* pixel = made->GetComponent<Pixel>()) pixel->SetMatFill(material);
    }
  }
}

void ItemPixels::Awake() { gameObject()->SetActive(false); }

void ItemPixels::Update() {
  if (evtID != 1 && evtID != 2) return;
  platform::Transform* t = transform();
  // One step towards `end`, landing on it exactly once close; true on arrival.
  const auto swayTowards = [t](const platform::Vec3& end) {
    const platform::Vec3 at = platform::MoveTowards(t->localPosition(), end, kSwayStep);
    const bool arrived = platform::Distance(at, end) < 0.001f;
    t->SetLocalPosition(arrived ? end : at);
    return arrived;
  };
  // Arriving at the right end turns the block back in the same frame.
  if (evtID == 1 && swayTowards(posR)) evtID = 2;
  if (evtID == 2 && swayTowards(posL)) evtID = 1;
}

}  // namespace game
