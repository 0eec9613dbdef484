/*
 * Turns presses and clicks into a tint and into calls of a named action and listeners. Every
 * change of state ends in RefreshTint, which works the colour out afresh from the three flags.
 * AfterFieldsSet and CallAction search the target's components in the same way, one to report a
 * bad setup at load, the other to make the call, so a change to the matching belongs in both.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"

namespace platform {

void Button::SetInteractable(bool value) {
  interactable_ = value;
  // Dropping the press here keeps the pressed tint from coming back when the button is made
  // interactable again.
  if (!value) pressed_ = false;
  RefreshTint();
}

void Button::SetPressed(bool pressed, bool pointerOver) {
  pressed_ = pressed;
  pointerOver_ = pointerOver;
  RefreshTint();
}

void Button::RefreshTint() {
  Graphic* graphic = targetGraphic.Get();
  // Looked up on each refresh and not stored, so a graphic added later is found.
  if (!graphic) graphic = GetComponent<Graphic>();
  if (!graphic) return;
  if (!interactable_) graphic->SetTint(disabledColor);
  else if (pressed_ && pointerOver_) graphic->SetTint(pressedColor);
  else graphic->SetTint(normalColor);
}

void Button::OnEnable() { RefreshTint(); }
// A graphic added after the button was enabled gets its tint here.
void Button::Start() { RefreshTint(); }

void Button::OnDisable() {
  pressed_ = false;
  pointerOver_ = false;
  RefreshTint();
}

void Button::Click() {
  if (!isActiveAndEnabled() || !interactable_) return;
  // The action may deactivate or destroy this button (a panel closing); what is left to do
  // only needs the listeners, copied before the calls start.
  const ClickEvent listeners = onClick;
  // The event system is told first, while this button is sure to exist.
  if (Scene* scene = gameObject()->scene(); scene && scene->engine()) {
    if (EventSystem* events = scene->engine()->GetSystem<EventSystem>()) events->NotifyClick(*this);
  }
  CallAction();
  listeners.Invoke();
}

// An empty result means the fields are accepted; any other text is the error.
std::string Button::AfterFieldsSet() {
  RefreshTint();
  if (action.empty()) return {};
  const GameObject* object = target.Get();
  if (!object) return "field \"action\": " + action + " needs a target";
  // With no component named, the type counts as found from the start, so a failure is reported as
  // a missing action and not as a missing component.
  bool typeFound = component.empty();
  for (const auto& c : object->components()) {
    const TypeInfo* type = c->type();
    if (!type || (!component.empty() && type->name != component)) continue;
    typeFound = true;
    if (type->FindAction(action)) return {};
  }
  if (!typeFound) return "field \"component\": \"" + object->name() + "\" has no " + component + " component";
  return "field \"action\": no action " + action + " on " +
         (component.empty() ? "\"" + object->name() + "\"" : component + " of \"" + object->name() + "\"");
}

void Button::CallAction() {
  if (action.empty()) return;
  GameObject* object = target.Get();
  if (!object) {
    LogWarning("Button \"" + name() + "\": action " + action + " has no target");
    return;
  }
  for (const auto& c : object->components()) {
    const TypeInfo* type = c->type();
    if (!type || (!component.empty() && type->name != component)) continue;
    if (const ActionInfo* found = type->FindAction(action)) {
      // Return straight after the call: the action may destroy the object whose component list
      // this loop walks.
      found->call(*c);
      return;
    }
  }
  const std::string where = component.empty() ? "\"" + object->name() + "\"" : component + " of \"" + object->name() + "\"";
  LogWarning("Button \"" + name() + "\": no action " + action + " on " + where);
}

void Button::Describe(Fields<Button>& f) {
  f.Field("interactable", &Button::interactable_)
      .Field("target", &Button::target)
      .Field("component", &Button::component)
      .Field("action", &Button::action)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor).Range(0, 1)
      .Field("pressedColor", &Button::pressedColor).Range(0, 1)
      .Field("disabledColor", &Button::disabledColor).Range(0, 1)
      .Apply(&Button::AfterFieldsSet);
}

}  // namespace platform
