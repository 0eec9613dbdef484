/*
 * Registers an enabled light with its RenderSystem and withdraws it when disabled.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace platform {

// Covers destruction while still enabled; after OnDisable the pointer is null, so nothing is
// removed twice.
Light::~Light() {
  if (system_) system_->Remove(*this);
}

Vec3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() {
  system_ = RenderSystem::For(*this);
  if (system_) system_->Add(*this);
}

void Light::OnDisable() {
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

void Light::Describe(Fields<Light>& fields) {
  fields.Enum("type", &Light::type, {{"Directional", static_cast<int>(LightType::Directional)}})
      .Field("color", &Light::color).Range(0, 1)
      .Field("intensity", &Light::intensity).Range(0, 8);
}

}  // namespace platform
