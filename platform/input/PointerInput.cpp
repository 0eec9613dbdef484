/*
 * Gathers pointer events once per frame and turns them into a held state and press edges.
 * OnFrameBegin sends each event through Apply, which sets the frame edges and a pending copy for
 * fixed steps; OnFixedStepBegin moves the pending copy into the fixed edges, which OnFixedStepEnd
 * clears.
 */
#include "platform/input/PointerInput.h"

#include "platform/core/Engine.h"

namespace platform {

void TimelineSource::Poll(int frame, std::vector<PointerEvent>& out) {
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

bool PointerInput::GetMouseButtonDown() const { return engine_.clock().inFixedStep ? fixedDown_ : frameDown_; }
bool PointerInput::GetMouseButtonUp() const { return engine_.clock().inFixedStep ? fixedUp_ : frameUp_; }

void PointerInput::OnFrameBegin() {
  frameDown_ = false;
  frameUp_ = false;
  std::vector<PointerEvent> events;
  // Swapping empties the queue before anything is applied, so an event pushed meanwhile waits for
  // the next frame. Queued events come before those of the sources.
  events.swap(queued_);
  for (auto& source : sources_) source->Poll(engine_.clock().frameCount, events);
  for (const PointerEvent& e : events) Apply(e);
}

void PointerInput::Apply(const PointerEvent& event) {
  if (recording_) recording_->Add(engine_.clock().frameCount, event);
  if (!held_ && interceptor_ && interceptor_(event)) return;
  position_ = event.position;
  switch (event.action) {
    case PointerAction::Down:
      if (held_) return;  // a second down without an up is not a new press
      held_ = true;
      frameDown_ = true;
      pendingFixedDown_ = true;
      break;
    case PointerAction::Up:
      // An up without a press, such as one whose down the interceptor took, moves the position but
      // makes no edge.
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
  // With three steps in a frame only the first sees the press; with none it stays pending.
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
