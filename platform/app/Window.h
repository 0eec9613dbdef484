#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, and its events turned into the
// engine's pointer.

#include <memory>
#include <string>

namespace platform {

class Engine;
class PointerInput;

/// What the window's events asked for in one frame.
struct WindowRequests {
  bool quit = false;
  bool screenshot = false;        ///< F12
  bool togglePause = false;       ///< Esc, or a gamepad's Start or Back
  bool focusLost = false;
  bool focusGained = false;
};

/// What the held keys ask of the pointer.
struct KeyControls {
  float steer = 0.0f;  ///< sideways drag, -1 (left arrow or A) .. 1 (right arrow or D)
  bool press = false;  ///< Space, Enter (either) or the up arrow: a press of the pointer
};

/// Reads the keys that drive the pointer from `keys`, the keyboard's state indexed by SDL
/// scancode (as SDL_GetKeyboardState gives it; SDL_NUM_SCANCODES entries, non-zero: held).
KeyControls ReadKeyControls(const unsigned char* keys);

/// A resizable, HiDPI-aware window with a GL context and vsync. The mouse's left button and
/// the first touch finger are the pointer; the keys of `ReadKeyControls` and a gamepad's left
/// stick and A button drag and press it too (after `EnableGamepads`). Positions go to the engine in drawable pixels with the origin at the bottom left.
class Window {
 public:
  /// Opens a window of `width` x `height` points titled `title`, not yet shown, with its GL
  /// context current; null with the reason. Touches no engine state (`Screen`, haptics) until
  /// `Show`, so the engine may be readied on another thread meanwhile. A `fixedSize` window is
  /// exactly `width` x `height` drawable pixels whatever the screen or page around it (a
  /// headless run in the browser: its frames see the screen size a desktop run sees).
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height, std::string* error,
                                        bool fixedSize = false);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Takes every waiting event: pointer events go to `pointer`; the rest is returned.
  /// `dt` is the frame time, for keyboard and stick drags. Keeps `Screen` at the drawable size.
  WindowRequests PollEvents(PointerInput& pointer, double dt);
  /// Puts the window on the screen (a start that is refused after the window was made never
  /// shows it), sets `Screen` to its drawable size and lets haptics rumble a gamepad.
  void Show();
  /// Shows what was drawn.
  void Swap();
  /// Starts reading gamepads (their start takes a few milliseconds, so the program calls this
  /// once its first frame is shown); pads plugged in earlier are found then. Idempotent.
  void EnableGamepads();
  /// Toggles fullscreen (F11 does it from `PollEvents` too).
  void ToggleFullscreen();
  /// True when swaps wait for the display's refresh.
  bool vsync() const;
  /// True when the window can make its swaps wait for the refresh (`SetVsync(true)` works).
  bool vsyncAvailable() const;
  /// Makes swaps wait for the display's refresh, or not; false when that cannot be had.
  bool SetVsync(bool on);
  /// How many times a second the window's display refreshes; 0 when it does not say.
  int refreshRate() const;
  /// Drawable size in pixels.
  int drawableWidth() const;
  int drawableHeight() const;

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
