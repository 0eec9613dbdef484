#pragma once
// The sun: a directional light shining along its object's forward.

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace platform {

class RenderSystem;

/// The kinds of light. Only directional lights are drawn; saved by name, append-only.
enum class LightType { Directional };

/// A directional light shining along its transform's forward (+z). The first enabled light
/// on an active object (in the order enabled) lights the Standard and Transparent surfaces;
/// further lights are ignored.
class Light final : public Component {
 public:
  ~Light() override;

  LightType type = LightType::Directional;
  /// Colour of the light (0..1 each).
  Rgba color = Rgba::White();
  /// Brightness multiplier (0..8; 1 is full colour).
  float intensity = 1.0f;

  /// The unit direction the light travels, world space.
  Vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<Light>& fields);

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
};

}  // namespace platform
