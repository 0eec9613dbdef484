#include "game/track/PixelPool.h"

#include "game/track/Pixel.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace game {

namespace {

// The pool found last; a pool of another scene, or one that is gone, is looked up again.
platform::Ref<PixelPool> gLast;

}  // namespace

void PixelPool::Describe(platform::Fields<PixelPool>&) {}

PixelPool& PixelPool::Of(platform::Scene& scene) {
  if (PixelPool* last = gLast.Get(); last && last->gameObject()->scene() == &scene) return *last;
  for (platform::GameObject* root : scene.GetRootGameObjects())
    if (auto* pool = root->GetComponent<PixelPool>()) {
      gLast = pool;
      return *pool;
    }
  platform::GameObject* holder = scene.CreateGameObject("PixelPool");
  // Inactive, so that parked cubes take no part in the frame or the physics world.
  holder->SetActive(false);
  PixelPool* pool = holder->AddComponent<PixelPool>();
  gLast = pool;
  return *pool;
}

PixelPool::Shelf& PixelPool::ShelfOf(platform::ObjectId source) {
  for (Shelf& shelf : shelves_)
    if (shelf.source == source) return shelf;
  shelves_.push_back(Shelf{source, {}});
  return shelves_.back();
}

platform::GameObject* PixelPool::Take(const platform::GameObject& cubeTemplate, platform::GameObject& container,
                                      const platform::Vec3& position, const platform::Quat& rotation) {
  Shelf& shelf = ShelfOf(cubeTemplate.id());
  platform::Transform* holder = container.transform();
  while (!shelf.cubes.empty()) {
    Pixel* pixel = shelf.cubes.back().Get();
    shelf.cubes.pop_back();
    if (!pixel) continue;  // destroyed while parked
    platform::Transform* t = pixel->transform();
    // Posed and renewed while still inactive: it wakes where it belongs, as a new cube. Its
    // local pose is kept as it moves under the container.
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    pixel->Renew();
    t->SetParent(holder, false);
    return pixel->gameObject();
  }
  platform::GameObject* made =
      platform::Instantiate(cubeTemplate, holder->TransformPoint(position), holder->rotation() * rotation, holder);
  if (Pixel* pixel = made ? made->GetComponent<Pixel>() : nullptr) {
    pixel->pool_ = this;
    pixel->source_ = cubeTemplate.id();
  }
  return made;
}

void PixelPool::Park(Pixel& pixel) {
  pixel.Retiring();
  Shelf& shelf = ShelfOf(pixel.source_);
  if (shelf.cubes.size() >= kMostParked) {
    platform::Destroy(pixel.gameObject());
    return;
  }
  // Under the inactive holder the cube leaves the frame and the physics world.
  pixel.transform()->SetParent(transform(), false);
  shelf.cubes.push_back(&pixel);
}

void PixelPool::Clear() {
  for (Shelf& shelf : shelves_)
    for (const platform::Ref<Pixel>& cube : shelf.cubes)
      if (Pixel* pixel = cube.Get()) platform::Destroy(pixel->gameObject());
  shelves_.clear();
}

std::size_t PixelPool::parkedCount() const {
  std::size_t count = 0;
  for (const Shelf& shelf : shelves_)
    for (const platform::Ref<Pixel>& cube : shelf.cubes)
      if (cube.Get()) ++count;
  return count;
}

}  // namespace game
