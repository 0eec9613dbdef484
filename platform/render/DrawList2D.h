#pragma once
// Flat 2D drawing handed from the user interface to the renderer: coloured and textured
// triangles in screen pixels (origin bottom-left), drawn in the order given, after the 3D
// scene, with alpha blending.

#include <cstdint>
#include <vector>

#include "platform/math/Types.h"

namespace platform {

/// An RGBA8 picture in memory (a font atlas, a sprite). The renderer uploads it on first use
/// and again whenever `version` changes; the bitmap must outlive the frame it is drawn in.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, first row at the top
  std::uint64_t version = 1;       ///< bump after changing the pixels
};

/// One vertex: position in screen pixels, texture coordinate (0..1, v down), colour.
struct Vertex2D {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  Rgba color{1, 1, 1, 1};
};

/// A run of triangles sharing a texture (null: untextured, the colour alone).
struct DrawBatch2D {
  const Bitmap* texture = nullptr;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

/// The 2D drawing of one frame.
struct DrawList2D {
  std::vector<Vertex2D> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawBatch2D> batches;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }

  /// Appends triangles (three indices each, relative to `firstVertex` of this call) with
  /// `texture`, joining the previous batch when the texture is the same.
  void AddTriangles(const Bitmap* texture, const Vertex2D* verts, std::uint32_t vertexCount,
                    const std::uint32_t* localIndices, std::uint32_t indexCount) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertexCount);
    if (batches.empty() || batches.back().texture != texture) {
      batches.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0});
    }
    for (std::uint32_t i = 0; i < indexCount; ++i) indices.push_back(base + localIndices[i]);
    batches.back().indexCount += indexCount;
  }

  /// Appends an axis-aligned rectangle from `min` to `max` (pixels) with texture
  /// coordinates `uvMin` (at the top-left corner) to `uvMax` (bottom-right).
  void AddRect(const Vec2& min, const Vec2& max, const Rgba& color, const Bitmap* texture = nullptr,
               const Vec2& uvMin = Vec2(0.0f), const Vec2& uvMax = Vec2(1.0f)) {
    const Vertex2D quad[4] = {{{min.x, min.y}, {uvMin.x, uvMax.y}, color},
                              {{max.x, min.y}, {uvMax.x, uvMax.y}, color},
                              {{max.x, max.y}, {uvMax.x, uvMin.y}, color},
                              {{min.x, max.y}, {uvMin.x, uvMin.y}, color}};
    const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, quad, 4, idx, 6);
  }
};

}  // namespace platform
