#pragma once
// Scene-wide lighting: the ambient light (flat, or from the sky above and the ground below)
// and linear distance fog.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace platform {

/// How lit surfaces take their ambient light. Saved by name; the set only grows.
enum class AmbientMode {
  Flat,       ///< the same `ambientLight` from every direction
  SkyGround,  ///< `ambientSkyColor` from above, `ambientGroundColor` from below, blended by the normal's height
};

/// Lighting shared by every camera of an engine. Game code changes it through
/// `RenderSettings::Current()` (`RenderSettings::Current().fogColor = c;`); it is a record,
/// so a component holds one in data (`Environment`).
///
/// Ambient light in SkyGround mode: a surface facing up gets the sky colour, one facing down
/// the ground colour, one facing sideways the mean of both (the blend follows the world
/// normal's y linearly), so no face is black and a box's top, sides and bottom differ even
/// where the directional light does not reach them.
struct RenderSettings {
  /// Flat or SkyGround.
  AmbientMode ambientMode = AmbientMode::Flat;
  /// Flat: light added to every lit surface regardless of direction (0..1 each).
  Rgba ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
  /// SkyGround: the light from straight above (0..1 each). With `ambientSkyFromBackground`
  /// it tints each camera's background colour instead (white: the background itself).
  Rgba ambientSkyColor{0.45f, 0.5f, 0.56f, 1.0f};
  /// SkyGround: the light from straight below (0..1 each).
  Rgba ambientGroundColor{0.13f, 0.15f, 0.2f, 1.0f};
  /// SkyGround: the sky light is each camera's background colour times `ambientSkyColor`,
  /// so a scene whose sky changes colour lights its surfaces in the same hue.
  bool ambientSkyFromBackground = false;

  /// Linear fog on every opaque and transparent surface (not on Additive effects or UI), by
  /// depth: the distance ahead of the camera along its view direction.
  bool fog = false;
  /// The colour surfaces fade to (0..1 each), unless `fogFromBackground`.
  Rgba fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  /// The fog colour is each camera's own background colour (`fogColor` is then unused), so
  /// far surfaces melt into the sky whatever colour it is given.
  bool fogFromBackground = false;
  /// Depth ahead of the camera where the fog starts, world units (>= 0).
  float fogStartDistance = 0.0f;
  /// Depth where surfaces are fully fogged, world units (beyond the start: a table with
  /// the end at or before the start does not load).
  float fogEndDistance = 300.0f;

  /// The settings of the current engine (a process-wide default without one).
  static RenderSettings& Current();

  /// The sky and ground ambient colours a camera with background `background` draws with
  /// (both `ambientLight` in Flat mode; alpha 1).
  std::pair<Rgba, Rgba> AmbientFor(const Rgba& background) const;
  /// The fog colour a camera with background `background` draws with (alpha 1).
  Rgba FogColorFor(const Rgba& background) const;

  static void Describe(Fields<RenderSettings>& fields);
  /// Names of the ambient modes, as data writes them, with their values.
  static const std::vector<std::pair<std::string, int>>& AmbientModeNames();
  /// Empty when the fog ends beyond where it starts, else the reason.
  std::string CheckFog();
};

}  // namespace platform
