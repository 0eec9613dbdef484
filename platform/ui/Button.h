#pragma once
// A button: a press that starts and ends inside it calls a named action.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace platform {

/// A click is the pointer going down inside the button's screen rect and coming up inside
/// it again (it may leave in between). A click calls, in order: the action named `action`
/// (a `TypeInfo` action such as "OnClickPlayBtn") of a component on the `target` object,
/// then every `onClick` listener. The engine's `EventSystem` routes the pointer: the button
/// takes a press when the topmost raycast target under the pointer is the button itself or
/// an object below it in the hierarchy (a label, an icon). A button is hit over its object's
/// rect even without a graphic. A button that is disabled, not interactable or on an
/// inactive object does nothing.
///
/// The button shows its state through a graphic (`targetGraphic`, or the first graphic on
/// its object): that graphic's tint is `normalColor`, `pressedColor` while held with the
/// pointer over it, or `disabledColor` when not interactable.
class Button final : public Component {
 public:
  /// Callbacks for code, run after the named action. Not copied by Instantiate. When: at a
  /// click, in the event system's routing before the components' Update (or in a call of
  /// `Click`), after the action, with the listeners as they were when the click began.
  /// Exists: the frame's state after its fixed steps. May: change anything a component's
  /// Update may, the button itself included (a panel closing), and add or remove listeners,
  /// which counts from the next click.
  class ClickEvent {
   public:
    /// Adds `listener` at the end.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    /// Removes every listener.
    void RemoveAllListeners() { listeners_.clear(); }
    /// Number of listeners.
    std::size_t listenerCount() const { return listeners_.size(); }
    /// Calls every listener in order (a listener added during the call waits for the next).
    void Invoke() const {
      const std::vector<std::function<void()>> calls = listeners_;
      for (const auto& call : calls) call();
    }

   private:
    std::vector<std::function<void()>> listeners_;
  };

  /// The object whose component's action a click calls.
  Ref<GameObject> target;
  /// The registered type name of that component ("HomePanelManager"); empty: the first
  /// component of `target` that has the action.
  std::string component;
  /// The action a click calls; empty: no action, only the listeners.
  std::string action;
  /// Listeners for code.
  ClickEvent onClick;
  /// The graphic that shows the button's state; empty: the first graphic on the object.
  Ref<Graphic> targetGraphic;
  /// Tint of the graphic at rest.
  Rgba normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  /// Tint while pressed with the pointer over the button.
  Rgba pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  /// Tint while not interactable.
  Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Whether the button takes clicks.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  /// True from a press inside the button until the pointer comes up.
  bool isPressed() const { return pressed_; }

  /// Performs a click now, as if the pointer had clicked it: the named action, then the
  /// listeners. Nothing when the button is not active, enabled and interactable. An action
  /// the target does not have, or an action without a target, is logged.
  void Click();

  /// Shows the resting or disabled tint.
  void OnEnable() override;
  /// Shows the tint again, for a graphic added after the button.
  void Start() override;
  /// Drops a press in progress and shows the resting tint.
  void OnDisable() override;
  /// After a load or a copy: shows the state, and refuses an `action` that `target` (or its
  /// `component`) does not have, or an action without a target, so a misspelt action name
  /// stops the load instead of a click doing nothing.
  std::string AfterFieldsSet();
  /// The designer fields (see the members above) and the load hook.
  static void Describe(Fields<Button>& f);

 private:
  friend class EventSystem;

  void SetPressed(bool pressed, bool pointerOver);
  void RefreshTint();
  void CallAction();

  bool interactable_ = true;
  bool pressed_ = false;
  bool pointerOver_ = false;
};

}  // namespace platform
