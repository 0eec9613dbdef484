/*
 * Resolves the scene-wide lighting settings into the colours one camera draws with, and describes
 * them to the data loader. RenderSystem calls AmbientFor and FogColorFor once per camera pass,
 * handing in that camera's background, so two cameras can get different ambient and fog colours
 * from the same settings.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/math/Text.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {

Rgba Opaque(const Rgba& c) { return {c.r, c.g, c.b, 1.0f}; }

}  // namespace

RenderSettings& RenderSettings::Current() {
  // Of creates the render system if the engine has none yet. Changes made to the fallback below
  // are not carried over to an engine started later.
  if (Engine* engine = Engine::Current()) return RenderSystem::Of(*engine).settings();
  static RenderSettings fallback;
  return fallback;
}

std::pair<Rgba, Rgba> RenderSettings::AmbientFor(const Rgba& background) const {
  if (ambientMode == AmbientMode::Flat) return {Opaque(ambientLight), Opaque(ambientLight)};
  // With a background of (0.5, 0.8, 1) and the default sky colour (0.45, 0.5, 0.56), the sky light
  // is (0.225, 0.4, 0.56).
  const Rgba sky = ambientSkyFromBackground ? background * ambientSkyColor : ambientSkyColor;
  return {Opaque(sky), Opaque(ambientGroundColor)};
}

Rgba RenderSettings::FogColorFor(const Rgba& background) const {
  return Opaque(fogFromBackground ? background : fogColor);
}

const std::vector<std::pair<std::string, int>>& RenderSettings::AmbientModeNames() {
  static const std::vector<std::pair<std::string, int>> names = {
      {"Flat", static_cast<int>(AmbientMode::Flat)},
      {"SkyGround", static_cast<int>(AmbientMode::SkyGround)},
  };
  return names;
}

void RenderSettings::Describe(Fields<RenderSettings>& fields) {
  fields.Enum("ambientMode", &RenderSettings::ambientMode, AmbientModeNames())
      .Field("ambientLight", &RenderSettings::ambientLight).Range(0, 1)
      .Field("ambientSkyColor", &RenderSettings::ambientSkyColor).Range(0, 1)
      .Field("ambientGroundColor", &RenderSettings::ambientGroundColor).Range(0, 1)
      .Field("ambientSkyFromBackground", &RenderSettings::ambientSkyFromBackground)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor).Range(0, 1)
      .Field("fogFromBackground", &RenderSettings::fogFromBackground)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance).Min(0)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance).Min(0)
      .Apply(&RenderSettings::CheckFog);
}

std::string RenderSettings::CheckFog() {
  // Equal distances are rejected too: a start of 50 needs an end above 50. Fields set directly
  // from code do not pass through here.
  if (fogEndDistance > fogStartDistance) return {};
  return "field \"fogEndDistance\": " + FormatFloat(fogEndDistance) + " must lie beyond fogStartDistance " +
         FormatFloat(fogStartDistance);
}

}  // namespace platform
