#include "platform/render/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProgramCache.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Mesh.h"
#include "platform/render/Screenshot.h"

namespace platform {
namespace {

// GPU copies that nobody drew for this many frames are freed.
constexpr std::uint64_t kEvictAfterFrames = 300;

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

// Interleaved vertex of an uploaded mesh.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct Program {
  const char* name = "";  // in the program cache
  // Built when first needed (`State::Ready`) unless built at creation.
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
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
  glDeleteShader(shader);
  return 0;
}

bool LinkProgram(Program& program, bool desktop, const char* vertex, const char* fragment, bool retrievable,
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
  if (retrievable) glProgramParameteri(program.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(program.id, vs);
  glAttachShader(program.id, fs);
  glLinkProgram(program.id);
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
void Locate(Program& program) {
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
  std::snprintf(line, sizeof line, "%016llx %zu", static_cast<unsigned long long>(hash), all.size());
  return line;
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Uploads `bytes` into `buffer`, growing it (never shrinking) as needed.
void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for draws still reading it.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

struct GlRenderer::State {
  bool desktop = true;
  GlProgramCache cache;
  bool binaries = false;  // the driver saves and loads program binaries
  std::size_t fromCache = 0;
  std::string description;
  Program mesh, particle, color, ui;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<const Bitmap*, GpuTexture> textures;
  GLuint white = 0;
  GLuint instanceBuffer = 0;
  std::size_t instanceCapacity = 0;
  GLuint particleVao = 0, particleCorners = 0, particleBuffer = 0;
  std::size_t particleCapacity = 0;
  GLuint colorVao = 0, colorVertices = 0, colorIndices = 0;
  std::size_t colorVertexCapacity = 0, colorIndexCapacity = 0;
  GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
  std::size_t uiVertexCapacity = 0, uiIndexCapacity = 0;
  std::uint64_t frame = 0;

  ~State() {
    for (auto& [id, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
    }
    for (auto& [bitmap, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white);
    const GLuint buffers[] = {instanceBuffer, particleCorners, particleBuffer, colorVertices, colorIndices, uiVertices, uiIndices};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    const GLuint arrays[] = {particleVao, colorVao, uiVao};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
    for (const Program* p : {&mesh, &particle, &color, &ui})
      if (p->id) glDeleteProgram(p->id);
  }

  GpuMesh* Upload(const Mesh& source) {
    auto it = meshes.find(source.id());
    if (it != meshes.end()) {
      it->second.lastUsed = frame;
      return &it->second;
    }
    const MeshData& data = source.data();
    std::vector<MeshVertex> vertices(data.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = {data.positions[i], data.normals[i]};
    // Indices past the vertices would read outside the buffer: draw such a mesh as nothing.
    std::vector<std::uint32_t> indices;
    indices.reserve(data.indices.size());
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
      const std::uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
      if (a < vertices.size() && b < vertices.size() && c < vertices.size()) indices.insert(indices.end(), {a, b, c});
    }
    GpuMesh gpu;
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.lastUsed = frame;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 2; a <= 6; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return &meshes.emplace(source.id(), gpu).first->second;
  }

  GLuint TextureOf(const Bitmap* bitmap) {
    if (!bitmap) return white;
    const bool valid = bitmap->width > 0 && bitmap->height > 0 &&
                       bitmap->rgba.size() == static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height) * 4;
    if (!valid) return white;
    GpuTexture& t = textures[bitmap];
    t.lastUsed = frame;
    if (t.id && t.version == bitmap->version && t.width == bitmap->width && t.height == bitmap->height) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = bitmap->version;
    t.width = bitmap->width;
    t.height = bitmap->height;
    return t.id;
  }

  void Evict() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (frame - it->second.lastUsed > kEvictAfterFrames) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vertices);
        glDeleteBuffers(1, &it->second.indices);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (frame - it->second.lastUsed > kEvictAfterFrames) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // True when `program` is built, building it on first use. A program that does not build
  // is tried once, logged, and what it draws is left out.
  bool Ready(Program& program, const char* what) {
    if (program.id || program.tried) return program.id != 0;
    std::string error;
    if (!Build(program, error))
      Log(std::string("GlRenderer: the ") + what + " shader does not build, so nothing of that kind is drawn: " + error);
    return program.id != 0;
  }

  // Builds `program` from the cache's binary when the driver takes it, else from its sources
  // (keeping the binary for the next start).
  bool Build(Program& program, std::string& error) {
    program.tried = true;
    if (const GlProgramCache::Binary* binary = binaries ? cache.Find(program.name) : nullptr) {
      program.id = glCreateProgram();
      glProgramBinary(program.id, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
      GLint ok = GL_FALSE;
      glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
      if (ok == GL_TRUE) {
        Locate(program);
        ++fromCache;
        return true;
      }
      glDeleteProgram(program.id);
      program.id = 0;
      cache.Forget(program.name);
    }
    if (!LinkProgram(program, desktop, program.vertexSource, program.fragmentSource, binaries, error)) return false;
    Locate(program);
    if (binaries) {
      GLint length = 0;
      glGetProgramiv(program.id, GL_PROGRAM_BINARY_LENGTH, &length);
      GlProgramCache::Binary binary;
      binary.bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
      GLenum format = 0;
      GLsizei written = 0;
      if (length > 0) glGetProgramBinary(program.id, length, &written, &format, binary.bytes.data());
      binary.bytes.resize(static_cast<std::size_t>(std::max(written, 0)));
      binary.format = format;
      cache.Put(program.name, std::move(binary));
    }
    return true;
  }

  void SetFrameUniforms(const Program& p, const RenderFrame& f, const CameraPass& pass) {
    glUseProgram(p.id);
    const glm::mat4 viewProjection = pass.projection * pass.view;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    if (p.cameraPosition >= 0) glUniform3f(p.cameraPosition, pass.position.x, pass.position.y, pass.position.z);
    if (p.cameraForward >= 0) glUniform3f(p.cameraForward, pass.forward.x, pass.forward.y, pass.forward.z);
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

  void DrawMeshBatches(const RenderFrame& f, const std::vector<MeshBatch>& batches, bool blended, RenderStats& stats) {
    for (const MeshBatch& batch : batches) {
      GpuMesh* gpu = Upload(*batch.mesh);
      if (gpu->indexCount == 0) continue;
      const bool additive = batch.shader == MaterialShader::Additive;
      const bool lit = batch.shader == MaterialShader::Standard || batch.shader == MaterialShader::Transparent;
      glUniform1i(mesh.lit, lit ? 1 : 0);
      glUniform1i(mesh.fogMode, !f.fog ? 0 : additive ? 2 : 1);
      if (blended) {
        if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      glBindVertexArray(gpu->vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * sizeof(MeshInstance);
      for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
      glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), Offset(base + offsetof(MeshInstance, color)));
      glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.instanceCount));
      ++stats.drawCalls;
      ++stats.meshBatches;
      stats.meshInstances += static_cast<int>(batch.instanceCount);
    }
  }

  void SetBlend(MaterialShader shader) {
    if (shader == MaterialShader::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  void DrawPass(const RenderFrame& f, const CameraPass& pass, RenderStats& stats) {
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (pass.clearColor) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    SetFrameUniforms(mesh, f, pass);
    DrawMeshBatches(f, pass.opaque, false, stats);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawMeshBatches(f, pass.transparent, true, stats);

    glDisable(GL_CULL_FACE);
    if (!pass.ribbons.empty() && Ready(color, "trail")) {
      SetFrameUniforms(color, f, pass);
      Stream(GL_ARRAY_BUFFER, colorVertices, colorVertexCapacity, pass.ribbonVertices.data(),
             pass.ribbonVertices.size() * sizeof(ColorVertex));
      glBindVertexArray(colorVao);
      Stream(GL_ELEMENT_ARRAY_BUFFER, colorIndices, colorIndexCapacity, pass.ribbonIndices.data(),
             pass.ribbonIndices.size() * sizeof(std::uint32_t));
      for (const RibbonBatch& ribbon : pass.ribbons) {
        SetBlend(ribbon.shader);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ribbon.indexCount), GL_UNSIGNED_INT,
                       Offset(ribbon.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.ribbonTriangles += static_cast<int>(ribbon.indexCount / 3);
      }
    }
    if (!pass.particles.empty() && Ready(particle, "particle")) {
      SetFrameUniforms(particle, f, pass);
      glUniform3f(particle.right, pass.right.x, pass.right.y, pass.right.z);
      glUniform3f(particle.up, pass.up.x, pass.up.y, pass.up.z);
      glBindVertexArray(particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
      for (const ParticleBatch& batch : pass.particles) {
        SetBlend(batch.shader);
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(ParticleInstance);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(base + offsetof(ParticleInstance, position)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(base + offsetof(ParticleInstance, color)));
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        stats.particles += static_cast<int>(batch.count);
      }
    }
    glDepthMask(GL_TRUE);
  }

  void DrawUi(const RenderFrame& f, RenderStats& stats) {
    const DrawList2D* list = f.ui;
    if (!list || list->batches.empty() || list->vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.id);
    glUniform2f(ui.screenSize, static_cast<float>(f.width), static_cast<float>(f.height));
    glUniform1i(ui.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    Stream(GL_ARRAY_BUFFER, uiVertices, uiVertexCapacity, list->vertices.data(), list->vertices.size() * sizeof(Vertex2D));
    glBindVertexArray(uiVao);
    // An index past the vertices would read outside the buffer: such a list is not drawn.
    const auto vertexCount = static_cast<std::uint32_t>(list->vertices.size());
    for (std::uint32_t index : list->indices)
      if (index >= vertexCount) return;
    Stream(GL_ELEMENT_ARRAY_BUFFER, uiIndices, uiIndexCapacity, list->indices.data(), list->indices.size() * sizeof(std::uint32_t));
    for (const DrawBatch2D& batch : list->batches) {
      if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list->indices.size()) continue;
      glBindTexture(GL_TEXTURE_2D, TextureOf(batch.texture));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     Offset(batch.firstIndex * sizeof(std::uint32_t)));
      ++stats.drawCalls;
      stats.uiTriangles += static_cast<int>(batch.indexCount / 3);
    }
  }
};

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error, std::filesystem::path programCache) {
  auto fail = [error](std::string reason) -> std::unique_ptr<GlRenderer> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  // Without a current context GL calls have nothing to act on (and epoxy would abort).
  if (!SDL_GL_GetCurrentContext()) return fail("no current GL context (create one first, e.g. an OffscreenContext)");
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) return fail("the current GL context gives no version");
  auto state = std::make_unique<State>();
  state->desktop = gl_api::IsDesktop();
  const int glVersion = gl_api::Version();
  if ((state->desktop && glVersion < 33) || (!state->desktop && glVersion < 30))
    return fail(std::string("GL 3.3 core or GLES 3.0 needed, the context has ") + version);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  state->description = std::string(version) + " / " + (renderer ? renderer : "unknown renderer");
  // Meshes and the UI are in nearly every frame and are built now, so a driver that cannot
  // build them fails here; particles and trails wait for their first draw (the driver's
  // compile is a good part of the time to the first frame).
  GLint formats = 0;
  if (state->desktop ? (glVersion >= 41 || gl_api::HasExtension("GL_ARB_get_program_binary")) : true)
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  state->binaries = formats > 0 && !programCache.empty();
  if (state->binaries) state->cache = GlProgramCache(std::move(programCache), ProgramCacheKey(state->desktop));
  state->mesh = {"mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment};
  state->ui = {"ui", gl_shaders::kUiVertex, gl_shaders::kUiFragment};
  state->particle = {"particle", gl_shaders::kParticleVertex, gl_shaders::kParticleFragment};
  state->color = {"trail", gl_shaders::kColorVertex, gl_shaders::kColorFragment};
  std::string reason;
  if (!state->Build(state->mesh, reason) || !state->Build(state->ui, reason)) return fail(reason);

  glGenBuffers(1, &state->instanceBuffer);

  // Particles: one square of corners (-0.5..0.5), the per-instance attributes set per batch.
  glGenVertexArrays(1, &state->particleVao);
  glBindVertexArray(state->particleVao);
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenBuffers(1, &state->particleCorners);
  glBindBuffer(GL_ARRAY_BUFFER, state->particleCorners);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &state->particleBuffer);
  for (GLuint a = 1; a <= 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &state->colorVao);
  glBindVertexArray(state->colorVao);
  glGenBuffers(1, &state->colorVertices);
  glGenBuffers(1, &state->colorIndices);
  glBindBuffer(GL_ARRAY_BUFFER, state->colorVertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->colorIndices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), Offset(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), Offset(offsetof(ColorVertex, color)));

  glGenVertexArrays(1, &state->uiVao);
  glBindVertexArray(state->uiVao);
  glGenBuffers(1, &state->uiVertices);
  glGenBuffers(1, &state->uiIndices);
  glBindBuffer(GL_ARRAY_BUFFER, state->uiVertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->uiIndices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, color)));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &state->white);
  glBindTexture(GL_TEXTURE_2D, state->white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // Sampled like every other UI texture (one pixel reads the same either way), so the
  // driver needs one UI shader variant, not two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  if (const GLenum problem = glGetError(); problem != GL_NO_ERROR)
    return fail("GL error " + std::to_string(problem) + " while setting up the renderer");
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(const RenderFrame& frame, RenderStats& stats) {
  State& s = *state_;
  ++s.frame;
  stats = {};
  const int width = std::max(frame.width, 1), height = std::max(frame.height, 1);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (frame.cameras.empty()) {
    glClearColor(frame.emptyColor.r, frame.emptyColor.g, frame.emptyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Every pass's instances go up in one upload; batches point into it.
  Stream(GL_ARRAY_BUFFER, s.instanceBuffer, s.instanceCapacity, frame.instances.data(),
         frame.instances.size() * sizeof(MeshInstance));
  Stream(GL_ARRAY_BUFFER, s.particleBuffer, s.particleCapacity, frame.particles.data(),
         frame.particles.size() * sizeof(ParticleInstance));
  for (const CameraPass& pass : frame.cameras) {
    s.DrawPass(frame, pass, stats);
    ++stats.cameras;
  }
  s.DrawUi(frame, stats);
  glBindVertexArray(0);
  glUseProgram(0);
  if (s.frame % 60 == 0) s.Evict();
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int x, int y, int width, int height) const {
  if (width < 1 || height < 1) return {};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's first row is the bottom one; images start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> line(row);
  for (int i = 0; i < height / 2; ++i) {
    std::uint8_t* top = pixels.data() + static_cast<std::size_t>(i) * row;
    std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - i) * row;
    std::copy(top, top + row, line.data());
    std::copy(bottom, bottom + row, top);
    std::copy(line.data(), line.data() + row, bottom);
  }
  return pixels;
}

bool GlRenderer::SaveScreenshot(const std::string& path, int width, int height, std::string* error) const {
  std::vector<std::uint8_t> pixels = ReadPixels(0, 0, width, height);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(path, width, height, pixels, error);
}

bool GlRenderer::SaveProgramCache(std::string* error) { return state_->cache.Save(error); }

std::size_t GlRenderer::programsFromCache() const { return state_->fromCache; }

const std::string& GlRenderer::description() const { return state_->description; }
std::size_t GlRenderer::cachedMeshCount() const { return state_->meshes.size(); }
std::size_t GlRenderer::cachedTextureCount() const { return state_->textures.size(); }

}  // namespace platform
