#pragma once
// Routes the pointer to the user interface: hit-testing and button clicks.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Types.h"

namespace platform {

class Button;
class Canvas;

/// Once per frame, before the components' Update, reads the pointer and routes its edges to
/// buttons: a press goes to the button that takes it at the pointer (see `Button`), and
/// coming up over that same button clicks it. The pointer input itself is not consumed:
/// game code sees every press and decides, by asking `IsPointerOverButton()`, whether a
/// press that a button takes is also one for the game. Canvases add this system to their
/// engine; time scale does not affect it.
class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}
  /// The event system of `engine`, added on first use (with the engine's pointer input).
  static EventSystem& Of(Engine& engine);

  /// The object of the topmost raycast target under `screenPoint` (pixels, origin
  /// bottom-left) over every canvas of `engine`, or null. Raycast targets are active,
  /// enabled graphics with `raycastTarget` and active, enabled buttons, hit over their
  /// object's screen rect; the last drawn wins.
  static GameObject* RaycastTop(const Engine& engine, const Vec2& screenPoint);
  /// The interactable button that takes a press at `screenPoint`: the first active, enabled
  /// Button on the topmost target's object or above it, if it is interactable; else null.
  static Button* ButtonAt(const Engine& engine, const Vec2& screenPoint);

  /// True when the pointer of the current engine is over a raycast target of a canvas.
  static bool IsPointerOverGameObject();
  /// True when a press at the current pointer position would go to an interactable button
  /// (checked now, against the current hierarchy).
  static bool IsPointerOverButton();

  /// The button holding the current press, or null.
  Button* pressedButton() const;

  /// The canvases of the scene that are active and enabled now, in creation order: each
  /// joins in its OnEnable and leaves in its OnDisable, so finding them walks no scene.
  const std::vector<Ref<Canvas>>& activeCanvases() const { return canvases_; }
  /// Called by `Canvas` as it becomes active and enabled, and as it stops being so.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  /// Calls `observer` with every button of this engine that is clicked: one place to follow
  /// every button (the click sound) without a listener on each. Returns the key that
  /// removes it.
  /// When: at each click (the pointer's, in this system's routing before the components'
  /// Update, or a call of `Button::Click`), before the click's action and listeners, to the
  /// observers there when the click came, in the order they were added.
  /// Exists: the frame's state after its fixed steps; the button, active and interactable.
  /// May: read the button and answer the click (a sound); add or remove observers, which
  /// counts from the next click. The action and listeners follow whatever it does, so it
  /// leaves the button as it is.
  int AddClickObserver(std::function<void(Button&)> observer);
  /// Stops calling the observer added under `key` (an unknown key does nothing).
  void RemoveClickObserver(int key);

  /// Routes this frame's pointer edges (before the components' Update).
  void OnUpdateBegin() override;
  /// Drops a press in progress.
  void OnSceneUnloading() override;

 private:
  friend class Button;
  // Called by a click that goes through, before its action.
  void NotifyClick(Button& button);

  Engine& engine_;
  Ref<Button> pressed_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<std::pair<int, std::function<void(Button&)>>> clickObservers_;
  int nextObserverKey_ = 1;
};

}  // namespace platform
