#include "game/hero/Piercer.h"

#include "game/track/ItemPixels.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace game {

void Piercer::Describe(platform::Fields<Piercer>& f) { f.Needs<platform::Collider>(); }

void Piercer::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("tagItemPixels")) return;
  if (platform::Transform* parent = other.transform()->parent()) {
    ItemPixels* block = parent->gameObject()->GetComponent<ItemPixels>();
    if (block && block->isPiercer) platform::Destroy(parent->gameObject());
  }
  // Used up at its first block, whether or not the block gave way.
  platform::Destroy(gameObject());
}

}  // namespace game
