/*
 * Applies queued and polled pointer events at the start of a frame, keeping one state for the
 * interface and one for the game. Edges for Update last until the next frame begins, while edges
 * for FixedUpdate wait as pending flags until a fixed step takes them. Holding the pointer back
 * freezes the game's state, and the hand-back brings it in line with the interface's.
 */
#include "platform/input/PointerInput.h"

#include "platform/core/Engine.h"

namespace platform {

void TimelineSource::Poll(int frame, std::vector<PointerEvent>& out) {
  // The loop stops at the first later event, so it relies on the timeline being sorted by frame.
  const auto& events = timeline_.events();
  // Events of frames already gone (a timeline starting late) are played at once.
  while (next_ < events.size() && events[next_].frame <= frame) out.push_back(events[next_++].event);
}

PointerInput& PointerInput::Of(Engine& engine) {
  if (PointerInput* existing = engine.GetSystem<PointerInput>()) return *existing;
  return engine.AddSystem<PointerInput>(engine);
}

void PointerInput::Push(const PointerEvent& event) { queued_.push_back(event); }

PointerSource& PointerInput::AddSource(std::unique_ptr<PointerSource> source) {
  sources_.push_back(std::move(source));
  return *sources_.back();
}

bool PointerInput::GetMouseButtonDown() const {
  if (blocked_) return false;
  return engine_.clock().inFixedStep ? fixedDown_ : frameDown_;
}

bool PointerInput::GetMouseButtonUp() const {
  if (blocked_) return false;
  return engine_.clock().inFixedStep ? fixedUp_ : frameUp_;
}

void PointerInput::SetHeldFromGame(bool held) {
  if (held) {
    blocked_ = true;
    // Holding again before the next frame cancels a hand-back that is still due.
    handBackDue_ = false;
  } else if (blocked_) {
    handBackDue_ = true;
  }
}

void PointerInput::OnFrameBegin() {
  frameDown_ = false;
  frameUp_ = false;
  interfaceDown_ = false;
  interfaceUp_ = false;
  std::vector<PointerEvent> events;
  // Swapping empties the queue before anything runs, so an event pushed during polling or applying
  // waits for the next frame.
  events.swap(queued_);
  for (auto& source : sources_) source->Poll(engine_.clock().frameCount, events);
  for (const PointerEvent& e : events) Apply(e);
  // This comes after the events, so the hand-back sees whether the pointer is held at the end of
  // them.
  if (handBackDue_) HandBack();
}

void PointerInput::HandBack() {
  handBackDue_ = false;
  blocked_ = false;
  position_ = interfacePosition_;
  if (interfaceHeld_) {
    // Steering starts from where the finger is now, not from where it went down.
    held_ = true;
    frameDown_ = true;
    pendingFixedDown_ = true;
  } else if (held_) {
    held_ = false;
    frameUp_ = true;
    pendingFixedUp_ = true;
  }
}

void PointerInput::Apply(const PointerEvent& event) {
  if (recording_) recording_->Add(engine_.clock().frameCount, event);
  if (!interfaceHeld_ && interceptor_ && interceptor_(event)) return;
  interfacePosition_ = event.position;
  if (event.action == PointerAction::Down && !interfaceHeld_) {
    interfaceHeld_ = true;
    interfaceDown_ = true;
  } else if (event.action == PointerAction::Up && interfaceHeld_) {
    interfaceHeld_ = false;
    interfaceUp_ = true;
  }
  if (blocked_) return;
  position_ = event.position;
  switch (event.action) {
    case PointerAction::Down:
      if (held_) return;  // a second down without an up is not a new press
      held_ = true;
      frameDown_ = true;
      pendingFixedDown_ = true;
      break;
    case PointerAction::Up:
      if (!held_) return;
      held_ = false;
      frameUp_ = true;
      pendingFixedUp_ = true;
      break;
    case PointerAction::Move:
      break;
  }
}

void PointerInput::OnFixedStepBegin() {
  // An edge from a frame without fixed steps is still pending here; clearing it below keeps a
  // second step from seeing it.
  fixedDown_ = pendingFixedDown_;
  fixedUp_ = pendingFixedUp_;
  pendingFixedDown_ = false;
  pendingFixedUp_ = false;
}

void PointerInput::OnFixedStepEnd() {
  fixedDown_ = false;
  fixedUp_ = false;
}

}  // namespace platform
