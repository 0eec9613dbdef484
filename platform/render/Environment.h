#pragma once
// The scene's ambient light and fog, set from data.

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderSettings.h"

namespace platform {

/// Holds a scene's `RenderSettings` and makes them the engine's when it is enabled (so a
/// scene file sets its ambient light and fog, and a reload sets them again). Code may still
/// change `RenderSettings::Current()` afterwards; this component does not watch it. In data:
/// `{"type": "Environment", "settings": {"ambientMode": "SkyGround", "fog": true,
/// "fogFromBackground": true, "fogStartDistance": 60, "fogEndDistance": 190}}`.
class Environment final : public Component {
 public:
  /// The settings this scene draws with (fields not given keep `RenderSettings`' defaults).
  RenderSettings settings;

  /// Copies `settings` to `RenderSettings::Current()`.
  void Apply() const;
  /// Applies the settings as the object becomes active.
  void OnEnable() override;

  static void Describe(Fields<Environment>& fields);
};

}  // namespace platform
