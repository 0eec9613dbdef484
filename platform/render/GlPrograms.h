#pragma once
// Inside platform/render only: the renderer's shader programs, compiled and linked from
// their sources (GlShaders) or loaded from the driver's binaries kept between starts
// (GlProgramCache).

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgramCache.h"

namespace platform {

/// One program and the places of its uniforms (-1: the program has no such uniform).
struct GlProgram {
  const char* name = "";  // in the program cache
  // Built when first needed (`GlPrograms::Ready`) unless built at creation.
  const char* vertexSource = nullptr;
  const char* fragmentSource = nullptr;
  bool tried = false;
  GLuint id = 0;
  GLint viewProjection = -1;
  GLint cameraPosition = -1;
  GLint cameraForward = -1;
  GLint lit = -1;
  GLint lightDirection = -1;
  GLint lightColor = -1;
  GLint ambientSky = -1;
  GLint ambientGround = -1;
  GLint fogMode = -1;
  GLint fogColor = -1;
  GLint fogRange = -1;
  GLint right = -1;
  GLint up = -1;
  GLint screenSize = -1;
  GLint texture = -1;
};

/// The four programs of the renderer: meshes, particles, trails ("color") and the UI. Meshes
/// and the UI are built by `Create`; particles and trails at their first draw (`Ready`).
/// Needs the GL context current, from `Create` to the destructor.
class GlPrograms {
 public:
  GlProgram mesh, particle, color, ui;

  GlPrograms() = default;
  ~GlPrograms();
  GlPrograms(const GlPrograms&) = delete;
  GlPrograms& operator=(const GlPrograms&) = delete;

  /// Names the four programs and builds the mesh and UI programs; false with the reason in
  /// `error` when one does not build. `glVersion` is `gl_api::Version()`; `programCache`
  /// names the file of the driver's binaries (empty: none), used where the driver offers
  /// program binaries.
  bool Create(bool desktop, int glVersion, std::filesystem::path programCache, std::string& error);
  /// True when `program` is built, building it on first use. A program that does not build
  /// is tried once, logged (naming `what`), and what it draws is left out.
  bool Ready(GlProgram& program, const char* what);
  /// Writes the binaries built since the cache was read; true when there was nothing to do.
  bool SaveCache(std::string* error) { return cache_.Save(error); }
  /// Programs loaded from the cache rather than compiled.
  std::size_t fromCache() const { return fromCache_; }

 private:
  // Builds `program` from the cache's binary when the driver takes it, else from its sources
  // (keeping the binary for the next start).
  bool Build(GlProgram& program, std::string& error);

  bool desktop_ = true;
  GlProgramCache cache_;
  bool binaries_ = false;  // the driver saves and loads program binaries
  std::size_t fromCache_ = 0;
};

}  // namespace platform
