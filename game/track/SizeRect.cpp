/*
 * Turns a contact with a block's trigger into a burst. Awake finds the block on the parent object,
 * OnTriggerEnter decides whether the contact counts, and Burst removes the rectangle's own parts
 * before the block makes its cubes. The hero's contact also changes the run's counters, which are
 * written before the burst.
 */
#include "game/track/SizeRect.h"

#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/run/MainController.h"
#include "game/track/ItemPixels.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void SizeRect::Describe(platform::Fields<SizeRect>& f) {
  using platform::FieldUse;
  f.Field("parentThis", &SizeRect::parentThis, FieldUse::Runtime)
      .Field("colorIdSizeRect", &SizeRect::colorIdSizeRect, FieldUse::Runtime)
      .Action("TrashRect", &SizeRect::TrashRect)
      .Needs<platform::BoxCollider>()
      .NeedsObject<MainController>("MainController");
}

void SizeRect::TrashRect() {
  // This rectangle is a child of the block, so it is destroyed along with it.
  if (ItemPixels* block = parentThis.Get()) platform::Destroy(block->gameObject());
}

void SizeRect::Awake() {
  const platform::Transform* parent = transform()->parent();
  parentThis = parent ? parent->gameObject()->GetComponent<ItemPixels>() : nullptr;
  if (!parentThis) platform::LogWarning("SizeRect on \"" + name() + "\": its parent carries no ItemPixels; it will not burst");
}

void SizeRect::Burst() {
  // The trigger goes first, so the block reacts to one contact only.
  if (auto* trigger = GetComponent<platform::BoxCollider>()) platform::Destroy(trigger);
  if (auto* renderer = GetComponent<platform::MeshRenderer>()) platform::Destroy(renderer);
  // If Awake found no block, the trigger and renderer still go but no cubes appear.
  if (ItemPixels* block = parentThis.Get()) block->CreatePixels();
}

void SizeRect::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject* entering = other.gameObject();
  if (entering->CompareTag("Player")) {
    const platform::Transform* carrier = entering->transform()->parent();
    Follow* follow = carrier ? carrier->gameObject()->GetComponent<Follow>() : nullptr;
    Body* body = follow ? follow->body.Get() : nullptr;
    MainController* mc = MainController::Instance();
    // Leaving here changes no counter and keeps the trigger, so a later contact can still burst
    // the block.
    if (!body || !mc) {
      platform::LogWarning("SizeRect on \"" + name() + "\": the hero entered without " +
                    (!body ? std::string("a carrier's Follow with its body") : std::string("a run controller")) +
                    "; the block stays whole");
      return;
    }
    // With the fever counter at 5, a hero of the block's colour makes it 6 and any other colour
    // makes it 4; only the match also lowers the pixel counter.
    int feverStep = -1;
    if (colorIdSizeRect == body->colorIdBody) {
      mc->SetCounterPixel(mc->counterPixel() - 1);
      feverStep = 1;
    }
    mc->SetCounterFever(mc->counterFever() + feverStep);
    Burst();
  }
  // Needs neither the body nor the run controller, so a blast bursts the block even where the
  // hero's contact would only log a warning.
  if (entering->CompareTag("tagBombRange")) Burst();
}

}  // namespace game
