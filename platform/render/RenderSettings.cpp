#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/math/Text.h"
#include "platform/render/RenderSystem.h"

namespace platform {

RenderSettings& RenderSettings::Current() {
  if (Engine* engine = Engine::Current()) return RenderSystem::Of(*engine).settings();
  static RenderSettings fallback;
  return fallback;
}

void RenderSettings::Describe(Fields<RenderSettings>& fields) {
  fields.Field("ambientLight", &RenderSettings::ambientLight).Range(0, 1)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor).Range(0, 1)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance).Min(0)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance).Min(0)
      .Apply(&RenderSettings::CheckFog);
}

std::string RenderSettings::CheckFog() {
  if (fogEndDistance > fogStartDistance) return {};
  return "field \"fogEndDistance\": " + FormatFloat(fogEndDistance) + " must lie beyond fogStartDistance " +
         FormatFloat(fogStartDistance);
}

}  // namespace platform
