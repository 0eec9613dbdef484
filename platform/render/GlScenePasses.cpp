/*
 * Draws the 3D part of a frame, one camera at a time. `Create` makes the buffers and vertex arrays
 * once; `UploadInstances` then runs once per frame before any `DrawPass`, because the mesh and
 * particle batches are only ranges in the buffers it fills. `DrawPass` clears, then draws opaque
 * meshes, transparent meshes, ribbons and particles in that order, changing depth, culling and
 * blend state between the steps. Ribbon geometry belongs to a camera, so it is uploaded within the
 * pass.
 */
#include "platform/render/GlScenePasses.h"

#include <cstdint>
#include <iterator>

#include "platform/render/GlBuffers.h"

namespace platform {

using gl_buffers::Offset;
using gl_buffers::Stream;

GlScenePasses::~GlScenePasses() {
  const GLuint buffers[] = {instanceBuffer_, particleCorners_, particleBuffer_, colorVertices_, colorIndices_};
  glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
  const GLuint arrays[] = {particleVao_, colorVao_};
  glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
}

void GlScenePasses::Create() {
  glGenBuffers(1, &instanceBuffer_);

  // Particles: one square of corners (-0.5..0.5), the per-instance attributes set per batch.
  glGenVertexArrays(1, &particleVao_);
  // Attribute settings are recorded in the bound vertex array, so this has to come before the
  // attribute calls below.
  glBindVertexArray(particleVao_);
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenBuffers(1, &particleCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The pointer captures the buffer bound to `GL_ARRAY_BUFFER` now, the corners; binding another
  // buffer later does not change it.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleBuffer_);
  // Divisor 1 moves these attributes on once per particle instead of once per corner. Their
  // pointers are not set here: `DrawPass` sets them for each batch.
  for (GLuint a = 1; a <= 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &colorVao_);
  glBindVertexArray(colorVao_);
  glGenBuffers(1, &colorVertices_);
  glGenBuffers(1, &colorIndices_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVertices_);
  // The index buffer binding is part of the vertex array, unlike the `GL_ARRAY_BUFFER` binding, so
  // `colorVao_` must be bound at this point.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, colorIndices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), Offset(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), Offset(offsetof(ColorVertex, color)));
}

void GlScenePasses::UploadInstances(const RenderFrame& frame) {
  // Every pass's instances go up in one upload; batches point into it.
  Stream(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, frame.instances.data(),
         frame.instances.size() * sizeof(MeshInstance));
  Stream(GL_ARRAY_BUFFER, particleBuffer_, particleCapacity_, frame.particles.data(),
         frame.particles.size() * sizeof(ParticleInstance));
}

// Makes `p` current and fills in what stays the same for the whole pass. The program must be
// built, and the other uniforms of the pass are set after this call.
void GlScenePasses::SetFrameUniforms(const GlProgram& p, const RenderFrame& f, const CameraPass& pass) {
  glUseProgram(p.id);
  // Applied right to left: world to view, then view to clip space. glm stores columns first, as GL
  // expects, so the upload needs no transpose.
  const glm::mat4 viewProjection = pass.projection * pass.view;
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  if (p.cameraPosition >= 0) glUniform3f(p.cameraPosition, pass.position.x, pass.position.y, pass.position.z);
  if (p.cameraForward >= 0) glUniform3f(p.cameraForward, pass.forward.x, pass.forward.y, pass.forward.z);
  // The light direction stands for the whole light and fog group. Without a light the colour is
  // black and the direction still has length 1; ambient and fog values are sent all the same.
  if (p.lightDirection >= 0) {
    const Vec3 d = f.light.present ? f.light.direction : Vec3(0, 0, 1);
    const Rgba c = f.light.present ? f.light.color : Rgba::Black();
    glUniform3f(p.lightDirection, d.x, d.y, d.z);
    glUniform3f(p.lightColor, c.r, c.g, c.b);
    glUniform3f(p.ambientSky, pass.ambientSky.r, pass.ambientSky.g, pass.ambientSky.b);
    glUniform3f(p.ambientGround, pass.ambientGround.r, pass.ambientGround.g, pass.ambientGround.b);
    glUniform3f(p.fogColor, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
    glUniform2f(p.fogRange, f.fogStart, f.fogEnd);
  }
}

// Expects the mesh program current with its frame uniforms set, and blending and depth writes
// already chosen by the caller. `blended` only says whether each batch picks its blend function.
void GlScenePasses::DrawMeshBatches(const RenderFrame& f, const std::vector<MeshBatch>& batches, bool blended,
                                    const GlProgram& mesh, GlGpuCache& gpu, RenderStats& stats) {
  for (const MeshBatch& batch : batches) {
    GpuMesh* uploaded = gpu.Upload(*batch.mesh);
    // A mesh without a usable triangle is skipped before anything is counted in `stats`.
    if (uploaded->indexCount == 0) continue;
    const bool additive = batch.shader == MaterialShader::Additive;
    const bool lit = batch.shader == MaterialShader::Standard || batch.shader == MaterialShader::Transparent;
    glUniform1i(mesh.lit, lit ? 1 : 0);
    // 0 is no fog, 1 the fog of ordinary materials, 2 that of additive ones.
    glUniform1i(mesh.fogMode, !f.fog ? 0 : additive ? 2 : 1);
    if (blended) {
      if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindVertexArray(uploaded->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // GL 3.3 has no draw call with a first instance, so the attribute pointers are moved to the
    // batch's start instead. They are set again for every batch, as batches sharing a mesh share
    // its vertex array.
    const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * sizeof(MeshInstance);
    // A matrix attribute takes four slots, one per column: attributes 2, 3, 4 and 5 read at 0, 16,
    // 32 and 48 bytes into the model matrix.
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            Offset(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), Offset(base + offsetof(MeshInstance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, uploaded->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
    ++stats.meshBatches;
    stats.meshInstances += static_cast<int>(batch.instanceCount);
  }
}

// Source 0.8 with alpha 0.5 over 0.3 gives 0.8 * 0.5 + 0.3 = 0.7 when additive, and 0.4 + 0.3 *
// 0.5 = 0.55 otherwise. Additive drawing leaves the target's alpha as it was.
void GlScenePasses::SetBlend(MaterialShader shader) {
  if (shader == MaterialShader::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlScenePasses::DrawPass(const RenderFrame& f, const CameraPass& pass, GlPrograms& programs, GlGpuCache& gpu,
                              RenderStats& stats) {
  GlProgram& mesh = programs.mesh;
  GlProgram& color = programs.color;
  GlProgram& particle = programs.particle;
  // `glClear` obeys the write masks, so they must be open before the clears below.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (pass.clearColor) {
    glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the picture drawn so far and lets this camera draw over it, with depth starting
    // afresh.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);

  SetFrameUniforms(mesh, f, pass);
  DrawMeshBatches(f, pass.opaque, false, mesh, gpu, stats);

  glEnable(GL_BLEND);
  // The depth test stays on, so opaque meshes still hide what lies behind them, but blended
  // surfaces write no depth and cannot cut each other out. Their batch order therefore decides the
  // result.
  glDepthMask(GL_FALSE);
  DrawMeshBatches(f, pass.transparent, true, mesh, gpu, stats);

  // Ribbons and particles are drawn from both sides, whichever way their triangles wind.
  glDisable(GL_CULL_FACE);
  // The emptiness test comes first, so the program is not built before there is a ribbon to draw.
  if (!pass.ribbons.empty() && programs.Ready(color, "trail")) {
    SetFrameUniforms(color, f, pass);
    Stream(GL_ARRAY_BUFFER, colorVertices_, colorVertexCapacity_, pass.ribbonVertices.data(),
           pass.ribbonVertices.size() * sizeof(ColorVertex));
    // Bound before the index upload, which would otherwise touch the index binding of whichever
    // vertex array was bound last.
    glBindVertexArray(colorVao_);
    Stream(GL_ELEMENT_ARRAY_BUFFER, colorIndices_, colorIndexCapacity_, pass.ribbonIndices.data(),
           pass.ribbonIndices.size() * sizeof(std::uint32_t));
    for (const RibbonBatch& ribbon : pass.ribbons) {
      SetBlend(ribbon.shader);
      // The offset is in bytes: a ribbon starting at index 6 begins 24 bytes into the buffer.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ribbon.indexCount), GL_UNSIGNED_INT,
                     Offset(ribbon.firstIndex * sizeof(std::uint32_t)));
      ++stats.drawCalls;
      stats.ribbonTriangles += static_cast<int>(ribbon.indexCount / 3);
    }
  }
  if (!pass.particles.empty() && programs.Ready(particle, "particle")) {
    SetFrameUniforms(particle, f, pass);
    glUniform3f(particle.right, pass.right.x, pass.right.y, pass.right.z);
    glUniform3f(particle.up, pass.up.x, pass.up.y, pass.up.z);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    for (const ParticleBatch& batch : pass.particles) {
      SetBlend(batch.shader);
      // Moves the per-particle pointers to the batch's first particle, as for mesh instances; they
      // read from `particleBuffer_`, bound above.
      const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(ParticleInstance);
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(base + offsetof(ParticleInstance, position)));
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(base + offsetof(ParticleInstance, color)));
      // The fan turns the four corners into two triangles, 0-1-2 and 0-2-3.
      glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(batch.count));
      ++stats.drawCalls;
      stats.particles += static_cast<int>(batch.count);
    }
  }
  // Depth writes go back on, so that a later depth clear is not masked.
  glDepthMask(GL_TRUE);
}

}  // namespace platform
