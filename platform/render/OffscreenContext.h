#pragma once
// A GL context without a visible window, for screenshots, tests and benchmarks.

#include <memory>
#include <string>

namespace platform {

/// An OpenGL 3.3 core context on a hidden SDL window, drawing into a framebuffer of its own
/// of `width` x `height` pixels (colour RGBA8, depth 24, stencil 8), bound and current
/// from creation on. With no display, SDL's "offscreen" video driver (EGL with Mesa's
/// software rasteriser) is used; `SDL_VIDEODRIVER` in the environment picks another.
/// The renderer draws frames of `Screen::width()` x `Screen::height()`: keep them equal to
/// this context's size. One thread; destroy it on the thread that made it.
class OffscreenContext {
 public:
  /// The longest side of a picture the renderer draws, pixels: the offscreen targets' limit,
  /// and the `--size` option's (a window or picture of at most this each way).
  static constexpr int kMaxSide = 8192;

  /// A context of `width` x `height` pixels (1..kMaxSide), or null with the reason in `error`
  /// (no video driver, no GL 3.3, no framebuffer).
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* error = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  /// Makes the context current and binds its framebuffer (after another context was used).
  bool MakeCurrent();
  /// Resizes the framebuffer (pixels, 1..kMaxSide); its contents are lost.
  bool Resize(int width, int height);
  /// Waits until every GL command issued so far has finished (for timing).
  void Finish();

  int width() const { return width_; }
  int height() const { return height_; }
  /// The SDL video driver in use ("offscreen", "x11", ...).
  const std::string& videoDriver() const { return driver_; }

 private:
  OffscreenContext() = default;
  bool CreateFramebuffer(std::string* error);
  void DestroyFramebuffer();

  void* window_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned colorBuffer_ = 0;
  unsigned depthBuffer_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::string driver_;
  bool ownsVideo_ = false;
};

}  // namespace platform
