/*
 * Builds one seeded engine for each test and advances it only when a frame helper is called, so
 * simulated time never depends on the wall clock.
 */
#include "tests/support/EngineFixture.h"

#include "platform/input/Screen.h"

namespace platform::testing {

EngineFixture::EngineFixture() : log_(std::make_unique<LogCapture>()), engine_(std::make_unique<Engine>(EngineOptions{1234})) {
  Screen::SetSize(540, 960);
  PointerInput::Of(*engine_);
  Scheduler::Of(*engine_);
}

EngineFixture::~EngineFixture() {
  // Engine first: whatever it logs while shutting down still finds the capture alive.
  engine_.reset();
  log_.reset();
}

void EngineFixture::RunFrames(int count, double seconds) {
  for (int i = 0; i < count; ++i) engine_->RunFrame(seconds);
}

bool EngineFixture::RunUntil(const std::function<bool()>& done, int maxFrames, double seconds) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine_->RunFrame(seconds);
  }
  // Checks the result of the last frame too; with maxFrames at 0 this is the only check.
  return done();
}

GameObject* EngineFixture::Create(const std::string& name, Transform* parent) {
  return engine_->scene().CreateGameObject(name, parent);
}

}  // namespace platform::testing
