/*
 * Builds the renderer's shader programs, either from the driver's saved binaries or by compiling
 * and linking GLSL. `Create` decides whether binaries can be used, opens the cache under a key of
 * driver and sources, names the four programs and builds two of them; `Ready` builds the others on
 * demand. Both go through `Build`, which tries the cached binary first, falls back to
 * `LinkProgram`, and looks up the uniforms by `Locate` either way. Freshly linked binaries only go
 * into the cache in memory; `SaveCache` writes them out.
 */
#include "platform/render/GlPrograms.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/GlShaders.h"

namespace platform {
namespace {

// Returns a shader the caller must delete, or 0 with the driver's log in `error`; a failed shader
// is already deleted here.
GLuint CompileShader(GLenum kind, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL's length includes the closing zero and may be 0 when there is no log. One byte at least
  // keeps the buffer a valid string, and `c_str()` below stops at the zero.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
  glDeleteShader(shader);
  return 0;
}

// Leaves either a linked program in `program.id`, or 0 with the reason in `error` and no GL object
// behind.
bool LinkProgram(GlProgram& program, bool desktop, const char* vertex, const char* fragment, bool retrievable,
                 std::string& error) {
  const std::string header = gl_shaders::Header(desktop);
  GLuint vs = CompileShader(GL_VERTEX_SHADER, header + vertex, error);
  if (!vs) return false;
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, header + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program.id = glCreateProgram();
  // The hint takes effect at the next link, so it has to come before `glLinkProgram`. It is
  // skipped without binary support, where the entry point may not exist.
  if (retrievable) glProgramParameteri(program.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(program.id, vs);
  glAttachShader(program.id, fs);
  glLinkProgram(program.id);
  // An attached shader is only marked for deletion here; it goes when the program does, so nobody
  // has to keep the two names.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program.id, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program.id, length, nullptr, log.data());
    error = std::string("shader program: ") + log.c_str();
    glDeleteProgram(program.id);
    program.id = 0;
    return false;
  }
  return true;
}

// Finds the uniforms of a built program.
void Locate(GlProgram& program) {
  // Gives -1 for a uniform the program lacks or the GLSL compiler removed as unused; `glUniform*`
  // ignores that location.
  auto at = [&](const char* name) { return glGetUniformLocation(program.id, name); };
  program.viewProjection = at("uViewProjection");
  program.cameraPosition = at("uCameraPosition");
  program.cameraForward = at("uCameraForward");
  program.lit = at("uLit");
  program.lightDirection = at("uLightDirection");
  program.lightColor = at("uLightColor");
  program.ambientSky = at("uAmbientSky");
  program.ambientGround = at("uAmbientGround");
  program.fogMode = at("uFogMode");
  program.fogColor = at("uFogColor");
  program.fogRange = at("uFogRange");
  program.right = at("uRight");
  program.up = at("uUp");
  program.screenSize = at("uScreenSize");
  program.texture = at("uTexture");
}

// A name for the cache of everything a program binary depends on: the driver and the sources.
std::string ProgramCacheKey(bool desktop) {
  // `glGetString` may return null, which counts as an empty string in the key.
  const auto text = [](GLenum what) {
    const char* s = reinterpret_cast<const char*>(glGetString(what));
    return std::string(s ? s : "");
  };
  std::string all = text(GL_VENDOR) + "\n" + text(GL_RENDERER) + "\n" + text(GL_VERSION) + "\n" + gl_shaders::Header(desktop);
  for (const char* source : {gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, gl_shaders::kParticleVertex,
                             gl_shaders::kParticleFragment, gl_shaders::kColorVertex, gl_shaders::kColorFragment,
                             gl_shaders::kUiVertex, gl_shaders::kUiFragment})
    all += source;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a, 64 bits
  for (const unsigned char c : all) hash = (hash ^ c) * 1099511628211ull;
  char line[96];
  // The key must fit on one line of the cache file: 16 hex digits, a space and the text's length,
  // at most 37 characters plus the closing zero.
  std::snprintf(line, sizeof line, "%016llx %zu", static_cast<unsigned long long>(hash), all.size());
  return line;
}

}  // namespace

bool GlPrograms::Create(bool desktop, int glVersion, std::filesystem::path programCache, std::string& error) {
  desktop_ = desktop;
  GLint formats = 0;
  // Program binaries are core from GL 4.1 and in GLES 3.0; an older desktop context needs the
  // extension. Otherwise the query is skipped and `formats` stays 0. A driver may support the
  // calls and still offer no format, so the count decides.
  if (desktop ? (glVersion >= 41 || gl_api::HasExtension("GL_ARB_get_program_binary")) : true)
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  binaries_ = formats > 0 && !programCache.empty();
  if (binaries_) cache_ = GlProgramCache(std::move(programCache), ProgramCacheKey(desktop));
  // Fields not listed take their defaults: id 0, not tried, every uniform at -1.
  mesh = {"mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment};
  ui = {"ui", gl_shaders::kUiVertex, gl_shaders::kUiFragment};
  particle = {"particle", gl_shaders::kParticleVertex, gl_shaders::kParticleFragment};
  color = {"trail", gl_shaders::kColorVertex, gl_shaders::kColorFragment};
  return Build(mesh, error) && Build(ui, error);
}

GlPrograms::~GlPrograms() {
  for (const GlProgram* p : {&mesh, &particle, &color, &ui})
    if (p->id) glDeleteProgram(p->id);
}

// `tried` makes a failure final: later calls return false at once, without compiling or logging
// again on each frame.
bool GlPrograms::Ready(GlProgram& program, const char* what) {
  if (program.id || program.tried) return program.id != 0;
  std::string error;
  if (!Build(program, error))
    LogWarning(std::string("GlRenderer: the ") + what + " shader does not build, so nothing of that kind is drawn: " + error);
  return program.id != 0;
}

bool GlPrograms::Build(GlProgram& program, std::string& error) {
  program.tried = true;
  if (const GlProgramCache::Binary* binary = binaries_ ? cache_.Find(program.name) : nullptr) {
    program.id = glCreateProgram();
    glProgramBinary(program.id, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
    GLint ok = GL_FALSE;
    // A driver reports a binary it refuses through the link status, just like a failed link.
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
      Locate(program);
      ++fromCache_;
      return true;
    }
    // A refused binary is no error: it is dropped from the cache, and the code goes on to compile
    // the sources and store a new one.
    glDeleteProgram(program.id);
    program.id = 0;
    cache_.Forget(program.name);
  }
  if (!LinkProgram(program, desktop_, program.vertexSource, program.fragmentSource, binaries_, error)) return false;
  Locate(program);
  if (binaries_) {
    GLint length = 0;
    glGetProgramiv(program.id, GL_PROGRAM_BINARY_LENGTH, &length);
    GlProgramCache::Binary binary;
    binary.bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
    GLenum format = 0;
    GLsizei written = 0;
    if (length > 0) glGetProgramBinary(program.id, length, &written, &format, binary.bytes.data());
    // The driver may write fewer bytes than it announced, so the buffer is cut to what it really
    // wrote.
    binary.bytes.resize(static_cast<std::size_t>(std::max(written, 0)));
    binary.format = format;
    cache_.Put(program.name, std::move(binary));
  }
  return true;
}

}  // namespace platform
