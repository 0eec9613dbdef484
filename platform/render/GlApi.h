#pragma once
// OpenGL as the renderer sees it: GL 3.3 core (or GLES 3.0) loaded through libepoxy on the
// desktop, WebGL 2 (Emscripten's OpenGL ES 3.0) in the browser. GL code includes this in
// place of a GL header.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl_api {

/// True for desktop OpenGL, false for OpenGL ES and WebGL. Needs a current context.
inline bool IsDesktop() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

/// The current context's version times ten (33 for 3.3; 30 for WebGL 2).
inline int Version() {
#if defined(__EMSCRIPTEN__)
  return 30;
#else
  return epoxy_gl_version();
#endif
}

/// True when the current context offers the extension `name` (desktop GL only: the browser's
/// extensions are not asked for).
inline bool HasExtension(const char* name) {
#if defined(__EMSCRIPTEN__)
  (void)name;
  return false;
#else
  return epoxy_has_gl_extension(name);
#endif
}

}  // namespace platform::gl_api
