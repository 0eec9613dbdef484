#pragma once
// The OpenGL 3.3 core (or GLES 3.0) backend: draws RenderFrames into the current target.
// GL itself stays inside the library; this header names no GL type.

#include <cstddef>
#include <cstdint>
#include <filesystem>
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
  /// GL older than 3.3 / GLES 3.0, a mesh or UI shader that does not build). The particle and
  /// trail shaders are built at their first draw (one log line if they do not build; such
  /// draws are left out).
  ///
  /// `programCache` names a file for the driver's binaries of the built programs, where the
  /// driver offers them (`GlProgramCache`): programs found there are loaded instead of
  /// compiled; the others are compiled and kept for `SaveProgramCache`. Empty: no cache.
  static std::unique_ptr<GlRenderer> Create(std::string* error = nullptr, std::filesystem::path programCache = {});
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

  /// Writes the programs built since the cache was read to the cache file; true when there
  /// was nothing to do. A start calls it once it is under way, so a refused start writes
  /// nothing.
  bool SaveProgramCache(std::string* error = nullptr);
  /// Programs loaded from the cache rather than compiled.
  std::size_t programsFromCache() const;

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
