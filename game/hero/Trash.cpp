/*
 * Destroys pixel blocks and loose pixels on contact, chosen by tag.
 */
#include "game/hero/Trash.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace game {

void Trash::Describe(platform::Fields<Trash>& f) { f.Needs<platform::Collider>(); }

void Trash::OnTriggerEnter(platform::Collider& other) {
  if (other.CompareTag("tagItemPixels")) {
    // The tagged collider sits on a child, so the parent goes, taking the whole block with it.
    if (platform::Transform* block = other.transform()->parent()) platform::Destroy(block->gameObject());
  }
  if (other.CompareTag("tagPixel")) platform::Destroy(other.gameObject());
}

}  // namespace game
