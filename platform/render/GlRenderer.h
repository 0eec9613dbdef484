#pragma once
// The OpenGL 3.3 core (or GLES 3.0) backend: draws RenderFrames into the current target.
// GL itself stays inside the library; this header names no GL type.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace platform {

/// Draws frames with the GL context current on this thread. Meshes are uploaded once and
/// kept while used; opaque batches are drawn instanced (per instance model matrix and
/// colour), then transparent batches back to front, trail ribbons, particles (instanced
/// camera-facing squares), and the UI last (pixels, origin bottom-left, alpha blended,
/// bitmaps uploaded on first use and again when their version changes).
///
/// It draws into whatever framebuffer is bound when `Draw` runs (the window's, or an
/// `OffscreenContext`'s), over the frame's whole size. Create and destroy it with its
/// context current.
class GlRenderer final : public RenderBackend {
 public:
  /// A renderer for the current context, or null with the reason in `error` (no context,
  /// GL older than 3.3 / GLES 3.0, a shader that does not compile).
  static std::unique_ptr<GlRenderer> Create(std::string* error = nullptr);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Draw(const RenderFrame& frame, RenderStats& stats) override;

  /// The pixels of the bound framebuffer's rectangle (pixels, origin bottom-left) as RGBA8,
  /// top row first (ready for a PNG).
  std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height) const;
  /// Writes the bound framebuffer's `width` x `height` pixels to a PNG at `path` (alpha
  /// written opaque). False with the reason in `error` when it cannot be written.
  bool SaveScreenshot(const std::string& path, int width, int height, std::string* error = nullptr) const;

  /// "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe ..." for logs.
  const std::string& description() const;
  /// Meshes and textures held on the GPU now.
  std::size_t cachedMeshCount() const;
  std::size_t cachedTextureCount() const;

 private:
  struct State;
  explicit GlRenderer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform
