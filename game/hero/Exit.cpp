/*
 * Keeps the celebration effect hidden until it is requested, and removes pixel blocks that reach
 * the exit.
 */
#include "game/hero/Exit.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace game {

void Exit::Describe(platform::Fields<Exit>& f) {
  f.Field("objPS", &Exit::objPS).Field("exitDot", &Exit::exitDot).Needs<platform::Collider>();
}

void Exit::Awake() {
  if (platform::GameObject* effect = objPS.Get()) effect->SetActive(false);
}

void Exit::RunPS() {
  if (platform::GameObject* effect = objPS.Get()) effect->SetActive(true);
}

void Exit::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("tagItemPixels")) return;
  // One touching rectangle removes its parent, and so the whole block; a rectangle without a
  // parent is left alone.
  if (platform::Transform* block = other.transform()->parent()) platform::Destroy(block->gameObject());
}

}  // namespace game
