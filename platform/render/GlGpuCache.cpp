/*
 * Keeps GPU copies of meshes and bitmaps, uploading on first request and handing back the stored
 * copy afterwards. `Upload` finds meshes by id, while `TextureOf` finds textures by bitmap address
 * and refreshes them when version or size changes. Both stamp an entry with the current frame, and
 * `Evict` deletes entries whose stamp has grown too old. A white pixel made by `Create` stands in
 * where there is no usable bitmap. All of it needs the GL context current, the destructor
 * included.
 */
#include "platform/render/GlGpuCache.h"

#include <cstddef>
#include <vector>

#include "platform/render/GlBuffers.h"
#include "platform/render/Mesh.h"

namespace platform {
using gl_buffers::Offset;

namespace {

// Interleaved vertex of an uploaded mesh.
struct MeshVertex {
  // Feeds attribute 0 and the normal feeds attribute 1; `Upload` takes stride and offsets from
  // this struct, so a new field needs its own attribute there.
  Vec3 position;
  Vec3 normal;
};

}  // namespace

GlGpuCache::~GlGpuCache() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  for (auto& [bitmap, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
}

// Call before `TextureOf`, which returns this texture as its fallback. White leaves a colour
// multiplied by it unchanged.
void GlGpuCache::Create() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // Sampled like every other UI texture (one pixel reads the same either way), so the
  // driver needs one UI shader variant, not two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GpuMesh* GlGpuCache::Upload(const Mesh& source) {
  auto it = meshes_.find(source.id());
  // A hit never looks at the mesh data again, so altered geometry shows only under a new id. The
  // returned pointer leads into the cache and must not be kept across `Evict`.
  if (it != meshes_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  const MeshData& data = source.data();
  std::vector<MeshVertex> vertices(data.positions.size());
  // Reads one normal per position, so the mesh must supply at least as many normals as positions.
  for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = {data.positions[i], data.normals[i]};
  // Indices past the vertices would read outside the buffer: draw such a mesh as nothing.
  std::vector<std::uint32_t> indices;
  indices.reserve(data.indices.size());
  // Steps by whole triangles and ignores leftovers: 8 indices give two triangles and the last 2
  // are dropped.
  for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
    const std::uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
    // Drops just the triangle that strays: with 4 vertices, 0 1 2 stays and 0 2 4 goes.
    if (a < vertices.size() && b < vertices.size() && c < vertices.size()) indices.insert(indices.end(), {a, b, c});
  }
  GpuMesh gpu;
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  gpu.lastUsed = frame_;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The attribute remembers the buffer bound to `GL_ARRAY_BUFFER` at this call, so the vertex
  // buffer must be bound first.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
  glGenBuffers(1, &gpu.indices);
  // The vertex array records this binding, so it has to be made while `gpu.vao` is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    // Attributes 2 to 6 advance once per instance rather than per vertex. Their pointers are not
    // set here, so the drawing code must supply them.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return &meshes_.emplace(source.id(), gpu).first->second;
}

GLuint GlGpuCache::TextureOf(const Bitmap* bitmap) {
  if (!bitmap) return white_;
  // The upload reads width * height * 4 bytes, so a shorter array would be read past its end; a 2
  // by 2 bitmap needs 16. Widening before multiplying avoids int overflow.
  const bool valid = bitmap->width > 0 && bitmap->height > 0 &&
                     bitmap->rgba.size() == static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height) * 4;
  if (!valid) return white_;
  GpuTexture& t = textures_[bitmap];
  t.lastUsed = frame_;
  if (t.id && t.version == bitmap->version && t.width == bitmap->width && t.height == bitmap->height) return t.id;
  // A refresh reuses the texture name, so the id stays the same when the pixels change.
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap->rgba.data());
  // No mipmaps are uploaded, and GL's default minifying filter expects them; without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.version = bitmap->version;
  t.width = bitmap->width;
  t.height = bitmap->height;
  return t.id;
}

void GlGpuCache::Evict() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // An entry idle for exactly `kEvictAfterFrames` is kept; it goes one frame later. The GL
    // objects are deleted before the entry, which holds their only names here.
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertices);
      glDeleteBuffers(1, &it->second.indices);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.id);
      // `erase` returns the next entry, so the loop advances itself only when nothing was removed.
      // The white pixel is not in this map and is never evicted.
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
