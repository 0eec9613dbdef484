/*
 * Wraps an SDL window and its OpenGL context, and turns mouse, touch, keyboard and gamepad input
 * into one stream of pointer events. Create builds the hidden window, Show makes it visible and
 * connects it to Screen and Haptics, and after that the loop calls PollEvents and Swap. PollEvents
 * first drains SDL's queue and then reads the held keys and the pad. Both halves share
 * Impl::holder, which lets just one device at a time press the pointer. Positions leave here in
 * drawable pixels with y pointing up.
 */
#include "platform/app/Window.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/PointerInput.h"
#include "platform/input/Screen.h"
#include "platform/services/Haptics.h"

namespace platform {

// The SDL handles and input state behind the header, which so needs no SDL include. The handles
// stay null until they are made, and the destructor relies on that to clean up a window that was
// only partly created.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_GameController* pad = nullptr;
  bool fullscreen = false;
  bool vsync = false;
  bool vsyncAvailable = false;
  bool gamepads = false;  // the game controller subsystem is started
  bool shown = false;
  // Which device holds the pointer, so a touch and the mouse never fight over it.
  enum class Holder { None, Mouse, Finger, Keys } holder = Holder::None;
  // Meaningful only while holder is Finger: motion and release from other fingers are compared
  // with it and ignored.
  SDL_FingerID finger = 0;
  // Where the key or pad drag has got to, in drawable pixels. It is kept between polls because
  // each Move builds on the last position and the Up must land there too.
  Vec2 dragPosition{0.0f};

  // Scales window points to drawable pixels and flips y, as SDL counts y from the top. With an
  // 800x600 window and a 1600x1200 drawable, a click at (200, 100) becomes (400, 1000). The max
  // with 1 avoids a division by zero.
  Vec2 ToPixels(float windowX, float windowY) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const float x = windowX * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
    const float y = windowY * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
    return {x, static_cast<float>(dh) - y};
  }
  // SDL gives touches as fractions of the window (0..1), so only the drawable size is needed: ny =
  // 0.25 on a height of 1200 gives y = 900.
  Vec2 FingerToPixels(float nx, float ny) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {nx * static_cast<float>(dw), static_cast<float>(dh) * (1.0f - ny)};
  }
  void UpdateScreen() const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    Screen::SetSize(dw, dh);
  }
};

// Opposite directions cancel: left and D held together give a steer of 0. Two keys for the same
// side count once, so steer stays within -1..1.
KeyControls ReadKeyControls(const unsigned char* keys) {
  KeyControls controls;
  if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]) controls.steer -= 1.0f;
  if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) controls.steer += 1.0f;
  controls.press = keys[SDL_SCANCODE_SPACE] || keys[SDL_SCANCODE_RETURN] || keys[SDL_SCANCODE_KP_ENTER] ||
                   keys[SDL_SCANCODE_UP];
  return controls;
}

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, std::string* error,
                                       bool fixedSize) {
  // Stores the reason if the caller wants one and returns null. Callers build the text from
  // SDL_GetError() first, before the half-made window is destroyed and its clean-up can change
  // SDL's error.
  auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  // The sound server and the desktop name the game rather than "SDL Application".
  SDL_SetHint(SDL_HINT_APP_NAME, "Tintrail");
  // Touches are handled as touches; the mouse events SDL would make of them are not wanted.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("cannot start the video system: ") + SDL_GetError());
#if defined(__EMSCRIPTEN__)
  // The browser's WebGL 2 is asked for as OpenGL ES 3.0. The window is the page's canvas,
  // sized by the page (the whole screen at the device's pixel ratio).
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // Like the context version above, these must be set before SDL_CreateWindow, because SDL chooses
  // the window's pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // From here on the Window owns what is made: an early return runs its destructor, which also
  // gives back the video subsystem started above.
  auto window = std::unique_ptr<Window>(new Window());
  window->impl_ = std::make_unique<Impl>();
  Impl& impl = *window->impl_;
  // The | binds tighter than the ?:, so a fixed-size window gets neither flag and the other kind
  // gets both.
  const Uint32 sizing = fixedSize ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  impl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | sizing);
  if (!impl.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  impl.context = SDL_GL_CreateContext(impl.window);
#if defined(__EMSCRIPTEN__)
  if (!impl.context) return fail(std::string("this browser gives no WebGL 2 context: ") + SDL_GetError());
#else
  if (!impl.context) return fail(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
#endif
  SDL_GL_MakeCurrent(impl.window, impl.context);
  // Trying an interval of 1 is how support is found out. vsyncAvailable keeps that first answer,
  // while vsync follows later changes by SetVsync.
  impl.vsync = impl.vsyncAvailable = SDL_GL_SetSwapInterval(1) == 0;
  if (!impl.vsync) Log("Window: vsync is not available; frames are paced by the clock");
  return window;
}

Window::~Window() {
  if (!impl_) return;
  // The hook holds a raw pointer to Impl, so it has to go before Impl does. Only Show installs it,
  // so a window that was not shown leaves the current hook alone.
  if (impl_->shown) Haptics::SetRumbleHook(nullptr);
  if (impl_->pad) SDL_GameControllerClose(impl_->pad);
  // The context goes before the window it was made for, and the subsystems stop last, once nothing
  // opened through them is left.
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::EnableGamepads() {
  if (impl_->gamepads) return;
  // Pads already plugged in arrive as "added" events at the next poll.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    // gamepads stays false here, so a later call tries again and the destructor does not quit a
    // subsystem that did not start.
    Log(std::string("Window: gamepads are not available: ") + SDL_GetError());
    return;
  }
  impl_->gamepads = true;
}

// Requests start out all false on each call, so every one is reported once. Pointer events are
// pushed in the order SDL delivers them, and any event from held keys or the pad comes after
// those.
WindowRequests Window::PollEvents(PointerInput& pointer, double dt) {
  Impl& impl = *impl_;
  WindowRequests requests;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: requests.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) requests.focusLost = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) requests.focusGained = true;
#if defined(__EMSCRIPTEN__)
        // A page put in the background (another tab, the phone's home screen) is looked away from.
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN) requests.focusLost = true;
        if (e.window.event == SDL_WINDOWEVENT_SHOWN) requests.focusGained = true;
#endif
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) impl.UpdateScreen();
        break;
      case SDL_KEYDOWN:
        // A held key sends repeated key-down events; without this check, holding Esc would toggle
        // the pause again and again.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE) requests.togglePause = true;
        if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (e.key.keysym.sym == SDLK_F12) requests.screenshot = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A press counts only while nobody holds the pointer. The matching release below is
        // accepted only if the mouse is the holder, so each Down from the mouse is paired with its
        // own Up.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || impl.holder != Impl::Holder::None) break;
        impl.holder = Impl::Holder::Mouse;
        pointer.Push({PointerAction::Down, impl.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || impl.holder != Impl::Holder::Mouse) break;
        impl.holder = Impl::Holder::None;
        pointer.Push({PointerAction::Up, impl.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_MOUSEMOTION:
        // Motion with no holder passes too, so the pointer follows a hovering mouse. While a
        // finger or the keys hold it, mouse motion would make the drag jump.
        if (e.motion.which == SDL_TOUCH_MOUSEID || impl.holder == Impl::Holder::Finger || impl.holder == Impl::Holder::Keys) break;
        pointer.Push({PointerAction::Move, impl.ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
      case SDL_FINGERDOWN:
        // The first finger takes the pointer; further ones are ignored until it lifts.
        if (impl.holder != Impl::Holder::None) break;
        impl.holder = Impl::Holder::Finger;
        impl.finger = e.tfinger.fingerId;
        pointer.Push({PointerAction::Down, impl.FingerToPixels(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERMOTION:
        if (impl.holder == Impl::Holder::Finger && e.tfinger.fingerId == impl.finger)
          pointer.Push({PointerAction::Move, impl.FingerToPixels(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERUP:
        if (impl.holder != Impl::Holder::Finger || e.tfinger.fingerId != impl.finger) break;
        impl.holder = Impl::Holder::None;
        pointer.Push({PointerAction::Up, impl.FingerToPixels(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        // A gamepad's Start (or Back) pauses and resumes, as Esc does.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
          requests.togglePause = true;
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // The first pad is used while it stays open. In an "added" event `which` is a device
        // index, but in a "removed" event it is an instance id, hence the different lookup below.
        if (!impl.pad) impl.pad = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (impl.pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(impl.pad)) == e.cdevice.which) {
          SDL_GameControllerClose(impl.pad);
          impl.pad = nullptr;
        }
        break;
      default: break;
    }
  }

  // The arrow keys, the left stick and the D-pad steer as a drag from the lower middle of the screen.
  const KeyControls held = ReadKeyControls(SDL_GetKeyboardState(nullptr));
  float steer = held.steer;
  if (impl.pad) {
    const float stick = static_cast<float>(SDL_GameControllerGetAxis(impl.pad, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f;
    // Dead zone for a stick that rests off centre: a raw value of 6000 gives about 0.18 and is
    // ignored, 16384 gives about 0.5 and steers.
    if (std::fabs(stick) > 0.2f) steer += stick;
    if (SDL_GameControllerGetButton(impl.pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) steer -= 1.0f;
    if (SDL_GameControllerGetButton(impl.pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) steer += 1.0f;
    // Keys, stick and D-pad add up, so the sum is brought back to -1..1 to keep the drag speed the
    // same whichever are used together.
    steer = std::clamp(steer, -1.0f, 1.0f);
  }
  const bool pressed = held.press || (impl.pad && SDL_GameControllerGetButton(impl.pad, SDL_CONTROLLER_BUTTON_A));
  const float w = static_cast<float>(Screen::width());
  // The first poll with input only presses, at the middle of the width and a quarter of the height
  // from the bottom; movement starts with the next poll. If another device holds the pointer, the
  // keys wait.
  if ((steer != 0.0f || pressed) && impl.holder == Impl::Holder::None) {
    impl.holder = Impl::Holder::Keys;
    impl.dragPosition = {w * 0.5f, static_cast<float>(Screen::height()) * 0.25f};
    pointer.Push({PointerAction::Down, impl.dragPosition});
  } else if (impl.holder == Impl::Holder::Keys) {
    // Released only when both steering and press have ended, so letting go of an arrow while Space
    // is down keeps the pointer pressed without moving it.
    if (steer == 0.0f && !pressed) {
      impl.holder = Impl::Holder::None;
      pointer.Push({PointerAction::Up, impl.dragPosition});
    } else if (steer != 0.0f) {
      // Full steer covers 0.9 screen widths a second: at w = 1000 and dt = 0.016 the pointer moves
      // 14.4 pixels. Scaling by dt makes the speed independent of the frame rate, and the clamp
      // stops the drag at the screen's edges.
      impl.dragPosition.x = std::clamp(impl.dragPosition.x + steer * w * 0.9f * static_cast<float>(dt), 0.0f, w);
      pointer.Push({PointerAction::Move, impl.dragPosition});
    }
  }
  return requests;
}

void Window::Show() {
  // Impl lives on the heap behind impl_, so this pointer stays good until the destructor, which
  // removes the hook first. The pad is looked up at each rumble, since it may come and go.
  Impl* raw = impl_.get();
  Haptics::SetRumbleHook([raw](HapticImpact strength) {
#if defined(__EMSCRIPTEN__)
    // Without a pad, a phone's vibration where the browser offers it, in short pulses.
    if (!raw->pad) {
      const int ms = strength == HapticImpact::Heavy ? 40 : strength == HapticImpact::Medium ? 25 : 15;
      EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, ms);
      return;
    }
#endif
    if (!raw->pad) return;
    // Motor strength is a 16-bit value: Heavy is about three quarters of the range for 120 ms,
    // Medium half and the rest a quarter, both for 60 ms.
    const Uint16 power = strength == HapticImpact::Heavy ? 0xC000 : strength == HapticImpact::Medium ? 0x8000 : 0x4000;
    SDL_GameControllerRumble(raw->pad, power, power, strength == HapticImpact::Heavy ? 120 : 60);
  });
  impl_->shown = true;
  SDL_ShowWindow(impl_->window);
  // Create leaves Screen untouched, so this gives it the window's size before the first frame is
  // drawn.
  impl_->UpdateScreen();
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

bool Window::vsync() const { return impl_->vsync; }

bool Window::vsyncAvailable() const { return impl_->vsyncAvailable; }

// vsync changes only after SDL accepts the new interval, so on failure vsync() still tells the
// mode in force.
bool Window::SetVsync(bool on) {
  if (on == impl_->vsync) return true;
  if (on && !impl_->vsyncAvailable) return false;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) return false;
  impl_->vsync = on;
  return true;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(impl_->window, &mode) != 0) return 0;
  // SDL reports 0 for an unknown rate; a failed query gives the same 0, so callers have one case
  // to handle.
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::ToggleFullscreen() {
  impl_->fullscreen = !impl_->fullscreen;
  SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Refreshes Screen right away instead of waiting for the size event of the next poll.
  impl_->UpdateScreen();
}

int Window::drawableWidth() const {
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

}  // namespace platform
