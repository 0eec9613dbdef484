#pragma once
// Inside platform/render only: the 3D passes of the renderer, one a camera: opaque mesh
// batches instanced, then transparent ones, trail ribbons and particles.

#include <cstddef>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/GlGpuCache.h"
#include "platform/render/GlPrograms.h"
#include "platform/render/RenderFrame.h"

namespace platform {

/// The buffers the 3D passes stream into every frame (the instances of every pass, the
/// particles, the ribbons of the trails) and the drawing of one camera's pass. Needs the GL
/// context current, from `Create` to the destructor.
class GlScenePasses {
 public:
  GlScenePasses() = default;
  ~GlScenePasses();
  GlScenePasses(const GlScenePasses&) = delete;
  GlScenePasses& operator=(const GlScenePasses&) = delete;

  /// Makes the instance buffer and the vertex arrays of particles and trails.
  void Create();
  /// Uploads the frame's mesh instances and particles, every pass's at once; the batches of
  /// the passes point into them.
  void UploadInstances(const RenderFrame& frame);
  /// Draws one camera's pass: clears (colour too when the camera clears it), opaque batches
  /// with depth writes, transparent ones without, then trails and particles (their programs
  /// built at the first draw that needs them).
  void DrawPass(const RenderFrame& f, const CameraPass& pass, GlPrograms& programs, GlGpuCache& gpu, RenderStats& stats);

 private:
  static void SetFrameUniforms(const GlProgram& p, const RenderFrame& f, const CameraPass& pass);
  void DrawMeshBatches(const RenderFrame& f, const std::vector<MeshBatch>& batches, bool blended, const GlProgram& mesh,
                       GlGpuCache& gpu, RenderStats& stats);
  static void SetBlend(MaterialShader shader);

  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  GLuint particleVao_ = 0, particleCorners_ = 0, particleBuffer_ = 0;
  std::size_t particleCapacity_ = 0;
  GLuint colorVao_ = 0, colorVertices_ = 0, colorIndices_ = 0;
  std::size_t colorVertexCapacity_ = 0, colorIndexCapacity_ = 0;
};

}  // namespace platform
