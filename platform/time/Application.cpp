/*
 * Forwards frame pacing and quitting to the current engine, doing nothing without one, and keeps
 * the settings callback apart from any engine.
 */
#include "platform/time/Application.h"

#include "platform/core/Engine.h"

namespace platform {

void Application::SetTargetFrameRate(int fps) {
  if (Engine* e = Engine::Current()) e->clock().targetFrameRate = fps > 0 ? fps : -1;
}

int Application::targetFrameRate() {
  Engine* e = Engine::Current();
  return e ? e->clock().targetFrameRate : -1;
}

void Application::Quit() {
  if (Engine* e = Engine::Current()) e->Quit();
}

namespace {
std::function<void()>& SettingsOpener() {
  // Built on first use, so an opener can be set before an engine exists.
  static std::function<void()> opener;
  return opener;
}
}  // namespace

void Application::OpenSettings() {
  // Calling an empty std::function would throw.
  if (const std::function<void()>& open = SettingsOpener()) open();
}

void Application::SetSettingsOpener(std::function<void()> opener) { SettingsOpener() = std::move(opener); }

}  // namespace platform
