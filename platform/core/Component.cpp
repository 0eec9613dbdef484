/*
 * Answers a component's questions about name, tag and activity from its owning object, and hands
 * enabling to the engine when the owner's scene has one.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace platform {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Component::SetEnabled(bool value) {
  if (Engine* engine = owner_->scene()->engine()) {
    engine->SetComponentEnabled(*this, value);
  } else {
    // No engine runs this scene, so the flag changes without OnEnable or OnDisable.
    enabled_ = value;
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::OnTriggerEnter(Collider&) {}
void Component::OnCollisionEnter(const Collision&) {}

}  // namespace platform
