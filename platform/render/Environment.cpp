/*
 * Copies a component's render settings over the engine-wide current ones when it is enabled.
 */
#include "platform/render/Environment.h"

namespace platform {

void Environment::Describe(Fields<Environment>& fields) { fields.Field("settings", &Environment::settings); }

void Environment::Apply() const { RenderSettings::Current() = settings; }

void Environment::OnEnable() { Apply(); }

}  // namespace platform
