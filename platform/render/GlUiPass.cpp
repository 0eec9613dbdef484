/*
 * Draws the frame's 2D list as textured, alpha-blended triangles over what is already in the
 * target. Create records the Vertex2D layout in one vertex array and has to run first; Draw then
 * refills both buffers from the list on each call. Indices are checked on the CPU before one draw
 * call goes out per usable batch, counted in the caller's stats.
 */
#include "platform/render/GlUiPass.h"

#include <cstdint>
#include <iterator>

#include "platform/render/GlBuffers.h"

namespace platform {

using gl_buffers::Offset;
using gl_buffers::Stream;

GlUiPass::~GlUiPass() {
  const GLuint buffers[] = {vertices_, indices_};
  glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
  glDeleteVertexArrays(1, &vao_);
}

void GlUiPass::Create() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  // The element buffer binding is stored in the bound vertex array, so it has to follow
  // glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, color)));
  glBindVertexArray(0);
}

void GlUiPass::Draw(const RenderFrame& f, const GlProgram& ui, GlGpuCache& gpu, RenderStats& stats) {
  const DrawList2D* list = f.ui;
  if (!list || list->batches.empty() || list->vertices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha takes the source at full weight so that coverage adds up: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui.id);
  glUniform2f(ui.screenSize, static_cast<float>(f.width), static_cast<float>(f.height));
  glUniform1i(ui.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  Stream(GL_ARRAY_BUFFER, vertices_, vertexCapacity_, list->vertices.data(), list->vertices.size() * sizeof(Vertex2D));
  glBindVertexArray(vao_);
  // An index past the vertices would read outside the buffer: such a list is not drawn.
  const auto vertexCount = static_cast<std::uint32_t>(list->vertices.size());
  for (std::uint32_t index : list->indices)
    if (index >= vertexCount) return;
  // Streamed with vao_ bound, since this target's binding belongs to the current vertex array.
  Stream(GL_ELEMENT_ARRAY_BUFFER, indices_, indexCapacity_, list->indices.data(), list->indices.size() * sizeof(std::uint32_t));
  for (const DrawBatch2D& batch : list->batches) {
    if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list->indices.size()) continue;
    glBindTexture(GL_TEXTURE_2D, gpu.TextureOf(batch.texture));
    // The offset counts bytes: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   Offset(batch.firstIndex * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.uiTriangles += static_cast<int>(batch.indexCount / 3);
  }
}

}  // namespace platform
