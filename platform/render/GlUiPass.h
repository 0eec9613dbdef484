#pragma once
// Inside platform/render only: the renderer's last pass, the frame's flat 2D drawing (the UI
// and what is painted over it), in screen pixels with alpha blending.

#include <cstddef>

#include "platform/render/GlApi.h"
#include "platform/render/GlGpuCache.h"
#include "platform/render/GlPrograms.h"
#include "platform/render/RenderFrame.h"

namespace platform {

/// The buffers of the 2D drawing and its pass. Needs the GL context current, from `Create`
/// to the destructor.
class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  /// Makes the vertex array and buffers.
  void Create();
  /// Draws `f.ui` over the frame (no depth test, no culling), batch by batch with each
  /// batch's bitmap (white for none). A list whose indices reach past its vertices is not
  /// drawn, nor a batch past its indices.
  void Draw(const RenderFrame& f, const GlProgram& ui, GlGpuCache& gpu, RenderStats& stats);

 private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
  std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
};

}  // namespace platform
