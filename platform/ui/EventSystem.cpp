#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

EventSystem& EventSystem::Of(Engine& engine) {
  if (EventSystem* existing = engine.GetSystem<EventSystem>()) return *existing;
  PointerInput::Of(engine);  // input is applied at frame begin, before the routing here
  return engine.AddSystem<EventSystem>(engine);
}

GameObject* EventSystem::RaycastTop(const Engine& engine, const Vec2& screenPoint) {
  GameObject* top = nullptr;
  for (const Canvas* canvas : Canvas::RootCanvases(engine)) {
    canvas->ForEachNode([&](GameObject& object, const UiSpace& space) {
      bool targeted = false;
      for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* graphic = dynamic_cast<const Graphic*>(c.get())) targeted |= graphic->raycastTarget;
        else if (dynamic_cast<const Button*>(c.get())) targeted = true;
      }
      // Nodes arrive in paint order, so each later hit replaces an earlier one. A raycast graphic
      // without a button therefore still covers the buttons painted before it.
      if (targeted && space.screenRect().Contains(screenPoint)) top = &object;
    });
  }
  return top;
}

Button* EventSystem::ButtonAt(const Engine& engine, const Vec2& screenPoint) {
  GameObject* top = RaycastTop(engine, screenPoint);
  for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent()) {
    for (Button* button : t->gameObject()->GetComponents<Button>()) {
      // The first live button up the hierarchy handles the press, even one that ignores it.
      if (button->isActiveAndEnabled()) return button->interactable() ? button : nullptr;
    }
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
  const Engine* engine = Engine::Current();
  return engine && RaycastTop(*engine, Input::mousePosition()) != nullptr;
}

bool EventSystem::IsPointerOverButton() {
  const Engine* engine = Engine::Current();
  return engine && ButtonAt(*engine, Input::mousePosition()) != nullptr;
}

Button* EventSystem::pressedButton() const { return pressed_.Get(); }

void EventSystem::AddCanvas(Canvas& canvas) {
  // Kept in creation order, as a walk of the scene finds them: a canvas enabled again goes
  // back to its place.
  const auto after = std::find_if(canvases_.begin(), canvases_.end(), [&canvas](const Ref<Canvas>& c) {
    const Canvas* other = c.Get();
    return other && other->creationOrder() > canvas.creationOrder();
  });
  canvases_.insert(after, Ref<Canvas>(&canvas));
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return c.Get() == &canvas || !c.Get(); });
}

void EventSystem::OnUpdateBegin() {
  const PointerInput* pointer = engine_.GetSystem<PointerInput>();
  if (!pointer) return;
  // The interface's view of the pointer: buttons over a paused game still take it.
  const Vec2 position = pointer->interfacePosition();
  const bool down = pointer->interfaceDown();
  const bool up = pointer->interfaceUp();
  if (!down && !up && pressed_.IsEmpty()) return;  // nothing to route: skip the hit test

  Button* over = ButtonAt(engine_, position);
  if (down) {
    if (Button* previous = pressed_.Get()) previous->SetPressed(false, false);
    pressed_ = over;
    if (over) over->SetPressed(true, true);
  }
  Button* pressed = pressed_.Get();
  if (!pressed) {
    pressed_.Reset();
    return;
  }
  if (!pressed->isActiveAndEnabled() || !pressed->interactable()) {
    // Deactivated or disabled while held: the press is dropped.
    pressed_.Reset();
    pressed->SetPressed(false, false);
    return;
  }
  if (!up) {
    pressed->SetPressed(true, pressed == over);
    return;
  }
  pressed_.Reset();
  pressed->SetPressed(false, false);
  if (pressed == over) pressed->Click();
}

int EventSystem::AddClickObserver(std::function<void(Button&)> observer) {
  const int key = nextObserverKey_++;
  clickObservers_.emplace_back(key, std::move(observer));
  return key;
}

void EventSystem::RemoveClickObserver(int key) {
  std::erase_if(clickObservers_, [key](const auto& entry) { return entry.first == key; });
}

void EventSystem::NotifyClick(Button& button) {
  // An observer may add or remove observers: the calls go to those there when the click came.
  const auto observers = clickObservers_;
  for (const auto& entry : observers) {
    if (entry.second) entry.second(button);
  }
}

void EventSystem::OnSceneUnloading() {
  if (Button* pressed = pressed_.Get()) pressed->SetPressed(false, false);
  pressed_.Reset();
}

}  // namespace platform
