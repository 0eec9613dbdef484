#pragma once
// What one frame draws, resolved to plain data: the render system fills it from the scene,
// a backend (GL) draws it. Built fresh each frame; pointers stay valid until it is drawn.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math/Types.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Material.h"

namespace platform {

class Mesh;

/// One drawn copy of a mesh: where it is and its colour.
struct MeshInstance {
  glm::mat4 model{1.0f};   ///< local to world
  Rgba color = Rgba::White();  ///< the material's final colour
};

/// Instances of one mesh with one shader, drawn in one instanced call.
struct MeshBatch {
  const Mesh* mesh = nullptr;
  MaterialShader shader = MaterialShader::Standard;
  std::uint32_t firstInstance = 0;  ///< into `RenderFrame::instances`
  std::uint32_t instanceCount = 0;
};

/// One particle as drawn: a camera-facing square.
struct ParticleInstance {
  Vec3 position{0.0f};  ///< world position of the centre
  float size = 1.0f;    ///< side length, world units
  Rgba color = Rgba::White();
};

/// Particles of one blending kind, drawn in one instanced call.
struct ParticleBatch {
  MaterialShader shader = MaterialShader::Additive;  ///< Additive, or Transparent (alpha)
  std::uint32_t first = 0;                           ///< into `RenderFrame::particles`
  std::uint32_t count = 0;
};

/// A vertex of a trail ribbon (world space, already facing its camera).
struct ColorVertex {
  Vec3 position{0.0f};
  Rgba color = Rgba::White();
};

/// Ribbon triangles of one blending kind.
struct RibbonBatch {
  MaterialShader shader = MaterialShader::Additive;
  std::uint32_t firstIndex = 0;  ///< into `CameraPass::ribbonIndices`
  std::uint32_t indexCount = 0;
};

/// Everything one camera draws, in pass order: opaque batches (nearest first, and nearest
/// first within each), then transparent batches (back to front), ribbons and particles.
struct CameraPass {
  glm::mat4 view{1.0f};        ///< world to camera, GL's right-handed eye space (z flipped)
  glm::mat4 projection{1.0f};  ///< eye space to GL clip space
  Vec3 position{0.0f};         ///< camera position, world
  Vec3 right{1, 0, 0};         ///< camera axes in the world, for camera-facing quads
  Vec3 up{0, 1, 0};
  Vec3 forward{0, 0, 1};       ///< the view direction, world (fog goes by depth along it)
  Rgba background = Rgba::Black();
  /// Ambient light from straight above and straight below (equal in Flat mode).
  Rgba ambientSky = Rgba::Black();
  Rgba ambientGround = Rgba::Black();
  /// What fogged surfaces fade to, for this camera.
  Rgba fogColor = Rgba::Black();
  bool clearColor = true;  ///< false: keep the colour of earlier cameras, clear depth only
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> transparent;
  std::vector<ColorVertex> ribbonVertices;
  std::vector<std::uint32_t> ribbonIndices;
  std::vector<RibbonBatch> ribbons;
  std::vector<ParticleBatch> particles;
};

/// The directional light (absent: lit surfaces get the ambient colour only).
struct DirectionalLightData {
  bool present = false;
  Vec3 direction{0, 0, 1};  ///< unit direction the light travels, world
  Rgba color = Rgba::White();  ///< colour times intensity
};

/// One frame to draw.
struct RenderFrame {
  int width = 1;   ///< target size, pixels
  int height = 1;
  DirectionalLightData light;
  /// Linear fog by depth ahead of the camera (its colour is each pass's `fogColor`).
  bool fog = false;
  float fogStart = 0.0f;
  float fogEnd = 1.0f;
  /// No active camera: the target is cleared to this colour, then only the UI is drawn.
  Rgba emptyColor = Rgba::Black();
  std::vector<CameraPass> cameras;
  std::vector<MeshInstance> instances;
  std::vector<ParticleInstance> particles;
  const DrawList2D* ui = nullptr;
  /// Renderers left out because no camera could see them.
  int culled = 0;

  /// Empties every list, keeping their memory.
  void Clear();
};

/// Counts of the last drawn frame.
struct RenderStats {
  int drawCalls = 0;       ///< GL draw calls of every pass (the UI included)
  int meshInstances = 0;   ///< mesh copies drawn (after culling)
  int meshBatches = 0;     ///< instanced mesh draws
  int particles = 0;       ///< particles drawn
  int ribbonTriangles = 0; ///< trail triangles drawn
  int uiTriangles = 0;     ///< UI triangles drawn
  int cameras = 0;         ///< cameras that rendered
  int culled = 0;          ///< renderers outside every camera's view
};

}  // namespace platform
