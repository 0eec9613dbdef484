/*
 * Switches off the marker's own mesh renderer, if any, on the first frame.
 */
#include "game/track/Pivot.h"

#include "platform/render/MeshRenderer.h"

namespace game {

void Pivot::Describe(platform::Fields<Pivot>&) {}

void Pivot::Start() {
  if (auto* marker = GetComponent<platform::MeshRenderer>()) marker->SetEnabled(false);
}

}  // namespace game
