#pragma once
// Scene-wide lighting: the ambient colour and linear distance fog.

#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace platform {

/// Lighting shared by every camera of an engine. Game code changes it through
/// `RenderSettings::Current()` (`RenderSettings::Current().fogColor = c;`); it is a record,
/// so a component can hold one in data too.
struct RenderSettings {
  /// Light added to every lit surface regardless of direction (0..1 each).
  Rgba ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
  /// Linear fog on every opaque and transparent surface (not on Additive effects or UI).
  bool fog = false;
  /// The colour surfaces fade to (0..1 each).
  Rgba fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  /// Distance from the camera where the fog starts, world units (>= 0).
  float fogStartDistance = 0.0f;
  /// Distance where surfaces are fully fogged, world units (beyond the start: a table with
  /// the end at or before the start does not load).
  float fogEndDistance = 300.0f;

  /// The settings of the current engine (a process-wide default without one).
  static RenderSettings& Current();

  static void Describe(Fields<RenderSettings>& fields);
  /// Empty when the fog ends beyond where it starts, else the reason.
  std::string CheckFog();
};

}  // namespace platform
