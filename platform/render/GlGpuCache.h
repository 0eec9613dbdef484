#pragma once
// Inside platform/render only: what the renderer keeps on the GPU between frames, the meshes
// and textures it uploaded, each freed once nobody drew it for a while.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/render/DrawList2D.h"
#include "platform/render/GlApi.h"

namespace platform {

class Mesh;

/// A mesh on the GPU: its vertex array (positions and normals; attributes 2 to 6, the
/// instances' model matrix and colour, per instance) and its indices.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
  std::uint64_t lastUsed = 0;
};

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  int width = 0;
  int height = 0;
  std::uint64_t lastUsed = 0;
};

/// The GPU copies of meshes (by mesh id) and UI bitmaps (by address, uploaded again when
/// their version changes), and a white texture for untextured UI. A copy that nobody drew
/// for `kEvictAfterFrames` frames is freed. Needs the GL context current, from `Create` to
/// the destructor.
class GlGpuCache {
 public:
  /// GPU copies that nobody drew for this many frames are freed.
  static constexpr std::uint64_t kEvictAfterFrames = 300;

  GlGpuCache() = default;
  ~GlGpuCache();
  GlGpuCache(const GlGpuCache&) = delete;
  GlGpuCache& operator=(const GlGpuCache&) = delete;

  /// Makes the white texture.
  void Create();
  /// A frame begins: what is used from now on counts as used in it.
  void BeginFrame() { ++frame_; }
  /// A frame ends: every 60 frames, what was not used for `kEvictAfterFrames` goes.
  void EndFrame() {
    if (frame_ % 60 == 0) Evict();
  }

  /// The GPU copy of `source`, uploaded on first use. Triangles whose indices lie past the
  /// vertices are left out (a mesh of only those draws nothing: `indexCount` 0).
  GpuMesh* Upload(const Mesh& source);
  /// The texture of `bitmap`, uploaded on first use and again when its version or size
  /// changed; the white texture for null or a bitmap whose pixels do not match its size.
  GLuint TextureOf(const Bitmap* bitmap);

  std::size_t meshCount() const { return meshes_.size(); }
  std::size_t textureCount() const { return textures_.size(); }

 private:
  void Evict();

  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<const Bitmap*, GpuTexture> textures_;
  GLuint white_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace platform
