#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace platform {

RenderSettings& RenderSettings::Current() {
  if (Engine* engine = Engine::Current()) return RenderSystem::Of(*engine).settings();
  static RenderSettings fallback;
  return fallback;
}

void RenderSettings::Describe(Fields<RenderSettings>& fields) {
  fields.Field("ambientLight", &RenderSettings::ambientLight)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance);
}

}  // namespace platform
