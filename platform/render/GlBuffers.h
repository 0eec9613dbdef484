#pragma once
// Inside platform/render only: the small helpers every GL pass shares for its buffers.

#include <algorithm>
#include <cstddef>

#include "platform/render/GlApi.h"

namespace platform::gl_buffers {

/// A byte offset into the bound buffer, as GL's pointer arguments take it.
inline const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

/// Uploads `bytes` from `data` into `buffer` (bound to `target`), growing it to at least
/// twice its size when it is too small (never shrinking); `capacity` is its size in bytes.
inline void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for draws still reading it.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace platform::gl_buffers
