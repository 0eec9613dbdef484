/*
 * Makes a GL context on a hidden SDL window and draws into a framebuffer object of its own, so the
 * window's surface is not the render target. Create stores each resource in the new object as it
 * is obtained, then has Resize build the framebuffer; if a step fails, dropping the half-made
 * object lets the destructor undo what was reached. The framebuffer calls act on the current
 * context, so this one must be current before Resize is called.
 */
#include "platform/render/OffscreenContext.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/render/GlApi.h"

namespace platform {
std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string* error) {
  // Each message is built before the return destroys `made`, so SDL_GetError is read before the
  // destructor's own SDL calls can change it.
  auto fail = [error](std::string reason) -> std::unique_ptr<OffscreenContext> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return fail("an offscreen target must be 1.." + std::to_string(kMaxSide) + " pixels each way, not " + std::to_string(width) + " x " +
                std::to_string(height));
  std::unique_ptr<OffscreenContext> made(new OffscreenContext());
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // No window system needed: SDL's offscreen driver makes an EGL context (Mesa's software
    // rasteriser on a machine without a GPU). An explicit choice in the environment wins.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // The hint has to be set before the video subsystem starts, since the driver is picked then.
    // An empty SDL_VIDEODRIVER counts as no choice.
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("SDL video could not start: ") + SDL_GetError());
  // SDL counts subsystem starts, so this one is owed exactly one quit, even when video was already
  // running. Set only after success, so a failed start is not paid back.
  made->ownsVideo_ = true;
  made->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // Attributes must precede the window and context they apply to.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("Tintrail offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window)
    return fail("no window for a GL context (video driver \"" + made->driver_ + "\"): " + SDL_GetError());
  made->window_ = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context)
    return fail("no OpenGL 3.3 core context (video driver \"" + made->driver_ + "\"): " + SDL_GetError());
  made->context_ = context;
  if (SDL_GL_MakeCurrent(window, context) != 0) return fail(std::string("cannot make the GL context current: ") + SDL_GetError());
  if (!made->Resize(width, height)) return fail("cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " framebuffer");
  return made;
}

OffscreenContext::~OffscreenContext() {
  if (context_) {
    // GL names are deleted in the current context, so this one is made current first, then
    // released before it is deleted. The window outlives the context, and video stops last.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
    DestroyFramebuffer();
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OffscreenContext::MakeCurrent() {
  if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) != 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void OffscreenContext::DestroyFramebuffer() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  // Zeroed names make a second call harmless, as after a failed Resize.
  framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
}

bool OffscreenContext::Resize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || !context_) return false;
  // Storage is replaced rather than stretched: both renderbuffers are made anew at the new size.
  DestroyFramebuffer();
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    DestroyFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  // Recorded only once the framebuffer is complete. It stays bound, with the viewport covering all
  // of it.
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);
  return true;
}

void OffscreenContext::Finish() { glFinish(); }

}  // namespace platform
