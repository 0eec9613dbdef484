/*
 * Forwards each query to the PointerInput system of the current engine, looked up on each call so
 * that no pointer outlives an engine. The lookup does not add a missing system: buttons then read
 * as not pressed and the position as (0, 0).
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"

namespace platform {
namespace {
PointerInput* Pointer() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<PointerInput>() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
  const PointerInput* p = Pointer();
  return button == 0 && p && p->GetMouseButtonDown();
}

bool Input::GetMouseButton(int button) {
  const PointerInput* p = Pointer();
  return button == 0 && p && p->GetMouseButton();
}

bool Input::GetMouseButtonUp(int button) {
  const PointerInput* p = Pointer();
  return button == 0 && p && p->GetMouseButtonUp();
}

Vec2 Input::mousePosition() {
  const PointerInput* p = Pointer();
  return p ? p->mousePosition() : Vec2(0.0f);
}

}  // namespace platform
