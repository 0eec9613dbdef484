/*
 * Reads the current engine's clock afresh on each call and falls back to fixed defaults when there
 * is no engine. Only deltaTime and time change their source inside a fixed step.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace platform {
namespace {
const FrameClock* Clock() {
  Engine* e = Engine::Current();
  return e ? &e->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
  const FrameClock* c = Clock();
  if (!c) return 0.0f;
  // Lets the same movement code work in both kinds of update, since it gets the length of the step
  // being run.
  return c->inFixedStep ? c->fixedDeltaTime : c->deltaTime;
}

float Time::fixedDeltaTime() {
  const FrameClock* c = Clock();
  return c ? c->fixedDeltaTime : 0.02f;
}

float Time::time() {
  const FrameClock* c = Clock();
  if (!c) return 0.0f;
  return static_cast<float>(c->inFixedStep ? c->fixedTime : c->time);
}

float Time::unscaledDeltaTime() {
  const FrameClock* c = Clock();
  return c ? c->unscaledDeltaTime : 0.0f;
}

float Time::unscaledTime() {
  const FrameClock* c = Clock();
  return c ? static_cast<float>(c->unscaledTime) : 0.0f;
}

int Time::frameCount() {
  const FrameClock* c = Clock();
  return c ? c->frameCount : 0;
}

float Time::timeScale() {
  const FrameClock* c = Clock();
  return c ? c->timeScale : 1.0f;
}

void Time::SetTimeScale(float scale) {
  Engine* e = Engine::Current();
  if (!e) return;
  if (!std::isfinite(scale)) scale = 1.0f;
  // Negative scales become 0, so -2 pauses; NaN and infinities were already turned into 1 above.
  e->clock().timeScale = std::max(0.0f, scale);
}

}  // namespace platform
