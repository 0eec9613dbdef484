#pragma once
// The drawing side of rendering, behind an interface so the scene side runs without GL.

#include "platform/render/RenderFrame.h"

namespace platform {

/// Draws frames. `GlRenderer` is the real one; tests may record frames with another.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// When: at the frame end (`RenderSystem::OnFrameEnd`), once the UI painters have run and
  /// the frame is built. Exists: `frame`, valid for the call only. May: draw it into the
  /// current target (its whole size) and fill `stats`; it sees no scene object.
  virtual void Draw(const RenderFrame& frame, RenderStats& stats) = 0;
};

}  // namespace platform
