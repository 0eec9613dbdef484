#pragma once
// The drawing side of rendering, behind an interface so the scene side runs without GL.

#include "platform/render/RenderFrame.h"

namespace platform {

/// Draws frames. `GlRenderer` is the real one; tests may record frames with another.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Draws `frame` into the current target (its whole size) and fills `stats`.
  virtual void Draw(const RenderFrame& frame, RenderStats& stats) = 0;
};

}  // namespace platform
